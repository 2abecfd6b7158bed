#include "stats/productionchart.h"

#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <utility>

namespace {

constexpr int MaxTicks = 7;
// Room between two labels of the time axis, in pixels.
constexpr qreal LabelGap = 12;
constexpr int SecondsPerHour = 3600;
const QString HourKey = QStringLiteral("yyyy-MM-dd hh");
const QString DayKey = QStringLiteral("yyyy-MM-dd");

QDateTime startOfHour(const QDateTime &time)
{
    return QDateTime(time.date(), QTime(time.time().hour(), 0));
}

// Up to this many days the line shows every day of the period.
constexpr qint64 DaysShownWhole = 366;

// The days the line shows: those of the period, or of a longer one (from
// the year 1 on) those from its first to its last day with records, so that
// no chart draws hundreds of thousands of empty days.
std::pair<QDate, QDate> daysShown(const QMap<QString, qint64> &perDay, const QDate &first,
                                  const QDate &last)
{
    if (first.daysTo(last) <= DaysShownWhole)
        return {first, last};
    QDate earliest;
    QDate latest;
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
        const QDate day = QDate::fromString(it.key(), DayKey);
        if (!day.isValid() || it.value() == 0 || day < first || day > last)
            continue;
        earliest = earliest.isValid() ? std::min(earliest, day) : day;
        latest = latest.isValid() ? std::max(latest, day) : day;
    }
    if (!earliest.isValid())
        return {first, first.addDays(-1)};
    return {earliest, latest};
}

} // namespace

ProductionChart::ProductionChart(QGraphicsItem *parent)
    : CountChart(parent)
    , m_series(new QtCharts::QLineSeries)
    , m_timeAxis(new QtCharts::QDateTimeAxis)
{
    m_series->setPointsVisible(true);
    addSeries(m_series);
    addStyledAxis(m_timeAxis, Qt::AlignBottom);
    addStyledAxis(recordAxis(), Qt::AlignLeft);
    m_series->attachAxis(m_timeAxis);
    m_series->attachAxis(recordAxis());
}

ProductionChart::Step ProductionChart::stepFor(const QDateTime &start, const QDateTime &end)
{
    return end <= start.addDays(2) ? Step::Hour : Step::Day;
}

void ProductionChart::setCounts(const QMap<QString, qint64> &perHour, const QDateTime &start,
                                const QDateTime &end, const QDateTime &now)
{
    m_step = stepFor(start, end);
    // A period that is no range of time has no points.
    if (!start.isValid() || !end.isValid() || end < start) {
        m_series->clear();
        fitRecords(0);
        return;
    }
    if (m_step == Step::Hour) {
        setTitle(tr("每小时产量"));
        m_timeAxis->setTitleText(tr("时间"));
        // Within one day the hour says it all and leaves room for the labels.
        m_timeAxis->setFormat(start.date() == end.date() ? QStringLiteral("hh:00")
                                                         : QStringLiteral("MM-dd hh:00"));
        setHours(perHour, start, end, now);
    } else {
        setTitle(tr("每日产量"));
        m_timeAxis->setTitleText(tr("日期"));
        // The period's bounds above the charts give the year.
        m_timeAxis->setFormat(QStringLiteral("MM-dd"));
        setDays(perHour, start.date(), end.date(), now);
    }
}

void ProductionChart::setHours(const QMap<QString, qint64> &perHour, const QDateTime &start,
                               const QDateTime &end, const QDateTime &now)
{
    QVector<QPointF> points;
    const QDateTime first = startOfHour(start);
    QDateTime hour = first;
    for (; hour <= end && hour.addSecs(SecondsPerHour) <= now; hour = hour.addSecs(SecondsPerHour))
        points.append(QPointF(qreal(hour.toMSecsSinceEpoch()),
                              qreal(perHour.value(hour.toString(HourKey)))));
    m_series->replace(points);
    fitAxes(first, hour.addSecs(-SecondsPerHour));
}

void ProductionChart::setDays(const QMap<QString, qint64> &perHour, const QDate &first,
                              const QDate &last, const QDateTime &now)
{
    QMap<QString, qint64> perDay;
    for (auto it = perHour.cbegin(); it != perHour.cend(); ++it)
        perDay[it.key().left(DayKey.size())] += it.value();
    const auto [from, shownTo] = daysShown(perDay, first, last);
    const QDate to = std::min(shownTo, now.date().addDays(-1));
    QVector<QPointF> points;
    for (QDate day = from; day <= to; day = day.addDays(1))
        points.append(QPointF(qreal(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()),
                              qreal(perDay.value(day.toString(DayKey)))));
    m_series->replace(points);
    fitAxes(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
}

void ProductionChart::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    CountChart::resizeEvent(event);
    fitTicks();
}

qreal ProductionChart::labelRoom() const
{
    const QString widest = QDateTime(QDate(2000, 12, 28), QTime(20, 0)).toString(m_timeAxis->format());
    return QFontMetricsF(m_timeAxis->labelsFont()).horizontalAdvance(widest) + LabelGap;
}

// No more labels than points, nor than fit whole side by side.
void ProductionChart::fitTicks()
{
    const qreal width = plotArea().width() > 0 ? plotArea().width() : size().width();
    const int fitting = width > 0 ? int(width / labelRoom()) + 1 : MaxTicks;
    m_timeAxis->setTickCount(qBound(2, qMin(m_series->count(), fitting), MaxTicks));
}

void ProductionChart::fitAxes(const QDateTime &first, const QDateTime &last)
{
    const QVector<QPointF> points = m_series->pointsVector();
    // A single point still gets a range to stand in.
    const QDateTime end = last > first ? last : first.addSecs(SecondsPerHour);
    m_timeAxis->setRange(first, end);
    fitTicks();
    qreal largest = 0;
    for (const QPointF &point : points)
        largest = qMax(largest, point.y());
    fitRecords(qint64(largest));
}
