#include "tools/demodb/productiongenerator.h"

#include <QtMath>

namespace {

constexpr double RejectRate = 0.015;
constexpr int ShortestBatch = 80;
constexpr int LongestBatch = 600;
// The wear's drift per day of a week, the step of a changed setting, the
// hour it comes at, and one day in how many has one for a model.
constexpr double DriftPerDay = 0.06;
constexpr int DaysBetweenResets = 7;
constexpr double StepSize = 0.7;
constexpr int StepHour = 14;
constexpr int StepEveryDays = 9;

double rounded(double value, int decimals)
{
    const double scale = qPow(10, decimals);
    return qRound64(value * scale) / scale;
}

} // namespace

ProductionGenerator::ProductionGenerator(const QVector<DemoModel> &models,
                                         const QDateTime &first, const QDateTime &last,
                                         qint64 count, quint32 seed)
    : m_models(models)
    , m_random(seed)
    , m_clock(first, last, count)
    , m_firstDay(first.date())
{
}

ProductionRecord ProductionGenerator::next()
{
    if (m_batchLeft == 0)
        startBatch();
    --m_batchLeft;
    const DemoModel &model = m_models.at(m_model);
    ProductionRecord record;
    record.time = m_clock.next(m_random);
    record.modelIndex = m_model;
    record.rejected = m_random.generateDouble() < RejectRate;
    record.model = record.rejected ? DemoModel::rejectName() : model.name;
    // Recognised wheels match their template closely, rejected ones poorly.
    record.correlate = rounded(record.rejected ? between(0.30, 0.80)
                                               : 0.999 - between(0, 0.149, 3), 4);
    record.detectTime = rounded(between(0.8, 2.5, 2), 3);
    const double offset = processOffset(record.time, m_model);
    record.diameter = rounded(scatter(model.diameter + offset, 0.8), 1);
    record.height = rounded(scatter(model.height + offset / 2, 0.6), 1);
    record.channel = 1 + int(m_random.bounded(Channels));
    return record;
}

void ProductionGenerator::startBatch()
{
    m_model = int(m_random.bounded(m_models.size()));
    m_batchLeft = int(m_random.bounded(ShortestBatch, LongestBatch + 1));
}

// A value near `nominal`, within `spread` either side, most often close to it.
double ProductionGenerator::scatter(double nominal, double spread)
{
    const double sum = m_random.generateDouble() + m_random.generateDouble()
                       + m_random.generateDouble();
    return nominal + (sum / 1.5 - 1) * spread;
}

// A value between `low` and `high`; a `skew` above 1 favours the low end.
double ProductionGenerator::between(double low, double high, double skew)
{
    return low + qPow(m_random.generateDouble(), skew) * (high - low);
}

double ProductionGenerator::processOffset(const QString &time, int model) const
{
    const QDateTime stamp = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const qint64 day = m_firstDay.daysTo(stamp.date());
    const double drift = DriftPerDay * double(day % DaysBetweenResets);
    const bool stepped = (stamp.date().toJulianDay() + model * 5) % StepEveryDays == 0
        && stamp.time().hour() >= StepHour;
    return drift + (stepped ? StepSize : 0);
}
