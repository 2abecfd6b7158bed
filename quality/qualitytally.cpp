/*
 * Turns the rows of a quality run into its result: counts, subgroups, histogram values and NG
 * shares per hour. Rows go through recordOf() and then add(), which either adds a value to its
 * hour's subgroup at once or keeps the reading until result() can sort and cut. The hourly NG
 * shares come in separately through addCount() and addShare(). result() builds its lists afresh
 * from what was gathered and changes nothing, so it can be called at any point.
 */
#include "quality/qualitytally.h"

#include "db/statementrows.h"
#include "quality/measurevalue.h"

#include <algorithm>

namespace {

// The positions of the columns in columnsOf(); the two must change together.
enum Column { TimeColumn, ValueColumn, ScoreColumn, KeyColumn };

// A record's hour as the statistics count it: "yyyy-MM-dd hh".
constexpr size_t HourLength = 13;

QString textOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The entry of `hour`, made by `make` when there is none. Rows come mostly in
// time order, so the entry of the row before is tried first.
template <typename Map, typename Make>
typename Map::iterator hourEntry(Map &map, typename Map::iterator &last, std::string_view hour,
                                 const Make &make)
{
    if (last != map.end() && last->first == hour)
        return last;
    last = map.find(hour);
    if (last == map.end())
        last = map.emplace(std::string(hour), make()).first;
    return last;
}

} // namespace

// m_hours has to be declared before m_lastHour, since members are initialised in that order and
// the iterator is taken from the map.
QualityTally::QualityTally(const QualityRequest &request)
    : m_request(request)
    , m_lastHour(m_hours.end())
{
}

QString QualityTally::columnsOf(const QualityMeasure &measure)
{
    return QStringLiteral("time,%1,correlate,uid").arg(measure.column());
}

QualityTally::Record QualityTally::recordOf(const StatementRows &row)
{
    return {row.text(TimeColumn), row.integer(KeyColumn), MeasureValue::of(row, ValueColumn),
            percentOf(MeasureValue::of(row, ScoreColumn))};
}

// Brings a score to the percent scale of the request's threshold: 0.85 becomes 85. A missing score
// stays missing.
std::optional<double> QualityTally::percentOf(const std::optional<double> &score)
{
    return score ? std::optional<double>(*score * 100) : std::nullopt;
}

void QualityTally::addCount(const QString &model, const QString &hour, qint64 records)
{
    // NG records count in both sums: 20 records of a model and 5 of NG in one hour give 25 records
    // with 5 NG.
    addShare(hour, records, model == QLatin1String("NG") ? records : 0);
}

void QualityTally::addShare(const QString &hour, qint64 records, qint64 ng)
{
    NgShare &share = m_shares[hour];
    share.hour = hour;
    share.records += records;
    share.ng += ng;
}

// An unusable record is counted and goes no further, so not even its score is looked at. The
// values kept therefore number records minus unusable.
void QualityTally::add(const Record &record)
{
    const std::optional<double> &value = record.value;
    const std::optional<double> &score = record.score;
    ++m_result.records;
    if (!value) {
        ++m_result.unusable;
        return;
    }
    // From here on the value is in the measure's scaled units, in which the tolerance, the
    // subgroups and the histogram also work.
    const double shown = *value * m_request.measure().scale();
    m_values.push_back(shown);
    const Tolerance &tolerance = m_request.tolerance();
    if (tolerance.isSet()) {
        // Each comparison adds 0 or 1. Both are strict, so a value exactly on a bound lies within
        // the tolerance.
        m_result.belowLower += shown < tolerance.lower();
        m_result.aboveUpper += shown > tolerance.upper();
    }
    if (m_request.subgroupSize() > 0) {
        // The time is copied so that the reading does not depend on the row's text, which it
        // outlives.
        m_readings.push_back({std::string(record.time), record.key, shown, score});
        return;
    }
    // A record at 08:15:30 falls into the subgroup that runs from 08:00:00 to 08:59:59.
    const std::string_view hour = record.time.substr(0, HourLength);
    const auto subgroup = hourEntry(m_hours, m_lastHour, hour, [hour] {
        QualitySubgroup first;
        first.firstTime = textOf(hour) + QStringLiteral(":00:00");
        first.lastTime = textOf(hour) + QStringLiteral(":59:59");
        return first;
    });
    addToSubgroup(subgroup->second, shown, score);
}

void QualityTally::addToSubgroup(QualitySubgroup &subgroup, double value,
                                 const std::optional<double> &score) const
{
    // The value counts even without a score, so scored can be less than the number of values. A
    // score equal to the threshold is not below it.
    subgroup.stats.add(value);
    if (!score)
        return;
    ++subgroup.scored;
    if (*score < m_request.scoreThreshold())
        ++subgroup.belowThreshold;
}

QualityResult QualityTally::result() const
{
    QualityResult result = m_result;
    result.subgroups = m_request.subgroupSize() > 0 ? countedSubgroups() : hourSubgroups();
    result.histogram = histogram();
    result.ngShares = m_shares.values().toVector();
    return result;
}

QVector<QualitySubgroup> QualityTally::hourSubgroups() const
{
    QVector<QualitySubgroup> subgroups;
    subgroups.reserve(int(m_hours.size()));
    for (const auto &hour : m_hours)
        subgroups.append(hour.second);
    return subgroups;
}

// The readings in the order of their stored time and key, cut every
// `subgroupSize` records; the last subgroup holds what is left.
QVector<QualitySubgroup> QualityTally::countedSubgroups() const
{
    std::vector<const Reading *> order;
    order.reserve(m_readings.size());
    for (const Reading &reading : m_readings)
        order.push_back(&reading);
    // The key settles equal times, so the same records are cut into the same subgroups whatever
    // order they were read in.
    std::sort(order.begin(), order.end(), [](const Reading *a, const Reading *b) {
        return a->time != b->time ? a->time < b->time : a->key < b->key;
    });
    // Must be above zero, which result() checks, or the loop below would never advance. Seven
    // readings in threes give subgroups of 3, 3 and 1.
    const size_t size = size_t(m_request.subgroupSize());
    QVector<QualitySubgroup> subgroups;
    for (size_t first = 0; first < order.size(); first += size) {
        const size_t end = std::min(first + size, order.size());
        QualitySubgroup subgroup;
        subgroup.firstTime = QString::fromStdString(order[first]->time);
        subgroup.lastTime = QString::fromStdString(order[end - 1]->time);
        for (size_t i = first; i < end; ++i)
            addToSubgroup(subgroup, order[i]->value, order[i]->score);
        subgroups.append(subgroup);
    }
    return subgroups;
}

Histogram QualityTally::histogram() const
{
    // Without values there is no lowest or highest element to read below.
    if (m_values.empty())
        return Histogram();
    const auto [lowest, highest] = std::minmax_element(m_values.begin(), m_values.end());
    const Tolerance &tolerance = m_request.tolerance();
    // The range takes in both the values and the tolerance: values from 9.2 to 10.1 with bounds
    // 9.5 and 10.5 give 9.2 to 10.5.
    const double low = tolerance.isSet() ? std::min(*lowest, tolerance.lower()) : *lowest;
    const double high = tolerance.isSet() ? std::max(*highest, tolerance.upper()) : *highest;
    return Histogram(m_values, low, high);
}
