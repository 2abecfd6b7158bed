#include "quality/qualitytally.h"

#include "db/statementrows.h"
#include "quality/measurevalue.h"

#include <algorithm>

namespace {

enum Column { TimeColumn, ModelColumn, ValueColumn, ScoreColumn, KeyColumn };

// A record's hour as the statistics count it: "yyyy-MM-dd hh".
constexpr size_t HourLength = 13;

QString textOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

bool isText(const StatementRows &row, int column, std::string_view text)
{
    return row.kind(column) == StatementRows::Kind::Text && row.text(column) == text;
}

} // namespace

QualityTally::QualityTally(const QualityRequest &request)
    : m_request(request)
    , m_model(request.model().toUtf8())
{
}

QString QualityTally::columns() const
{
    return QStringLiteral("time,model,%1,correlate,uid").arg(m_request.measure().column());
}

void QualityTally::add(const StatementRows &row)
{
    const std::string_view time = row.text(TimeColumn);
    const std::string_view hour = time.substr(0, HourLength);
    auto share = m_shares.find(hour);
    if (share == m_shares.end())
        share = m_shares.emplace(std::string(hour), NgShare{textOf(hour), 0, 0}).first;
    ++share->second.records;
    if (isText(row, ModelColumn, "NG"))
        ++share->second.ng;
    if (!isText(row, ModelColumn, std::string_view(m_model.constData(), size_t(m_model.size()))))
        return;
    const std::optional<double> score = MeasureValue::of(row, ScoreColumn);
    addModelRecord(time, row.integer(KeyColumn), MeasureValue::of(row, ValueColumn),
                   score ? std::optional<double>(*score * 100) : std::nullopt);
}

void QualityTally::addModelRecord(std::string_view time, qint64 key,
                                  std::optional<double> value, std::optional<double> score)
{
    ++m_result.records;
    if (!value) {
        ++m_result.unusable;
        return;
    }
    const double shown = *value * m_request.measure().scale();
    m_values.push_back(shown);
    const Tolerance &tolerance = m_request.tolerance();
    if (tolerance.isSet()) {
        m_result.belowLower += shown < tolerance.lower();
        m_result.aboveUpper += shown > tolerance.upper();
    }
    if (m_request.subgroupSize() > 0) {
        m_readings.push_back({std::string(time), key, shown, score});
        return;
    }
    const std::string_view hour = time.substr(0, HourLength);
    auto subgroup = m_hours.find(hour);
    if (subgroup == m_hours.end()) {
        QualitySubgroup first;
        first.firstTime = textOf(hour) + QStringLiteral(":00:00");
        first.lastTime = textOf(hour) + QStringLiteral(":59:59");
        subgroup = m_hours.emplace(std::string(hour), first).first;
    }
    addToSubgroup(subgroup->second, shown, score);
}

void QualityTally::addToSubgroup(QualitySubgroup &subgroup, double value,
                                 const std::optional<double> &score) const
{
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
    result.ngShares.reserve(int(m_shares.size()));
    for (const auto &share : m_shares)
        result.ngShares.append(share.second);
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
    std::sort(order.begin(), order.end(), [](const Reading *a, const Reading *b) {
        return a->time != b->time ? a->time < b->time : a->key < b->key;
    });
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
    if (m_values.empty())
        return Histogram();
    const auto [lowest, highest] = std::minmax_element(m_values.begin(), m_values.end());
    const Tolerance &tolerance = m_request.tolerance();
    const double low = tolerance.isSet() ? std::min(*lowest, tolerance.lower()) : *lowest;
    const double high = tolerance.isSet() ? std::max(*highest, tolerance.upper()) : *highest;
    return Histogram(m_values, low, high);
}
