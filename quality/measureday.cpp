/*
 * Keeps one day's records in three parallel vectors and turns them into a flat block of bytes and
 * back. An index means the same record in all three, so add() appends to each of them. Absent
 * numbers are held as NaN inside and become empty optionals only on the way out. toBytes() and
 * fromBytes() must agree on the order and size of the parts.
 */
#include "quality/measureday.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();
constexpr int HoursADay = 24;

std::optional<double> ifAny(double value)
{
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

template <typename T>
void append(QByteArray &bytes, const std::vector<T> &values)
{
    // Copies the elements' memory as it is, which holds only for plain types such as the numbers
    // used here.
    bytes.append(reinterpret_cast<const char *>(values.data()), int(values.size() * sizeof(T)));
}

// Returns the place after what it read, where the next vector starts. The caller must have checked
// that `count` elements are there.
template <typename T>
const char *take(const char *from, std::vector<T> &values, size_t count)
{
    values.resize(count);
    std::memcpy(values.data(), from, count * sizeof(T));
    return from + count * sizeof(T);
}

} // namespace

void MeasureDay::add(int hour, std::optional<double> value, std::optional<double> score)
{
    m_hours.push_back(quint8(hour));
    m_values.push_back(value.value_or(None));
    m_scores.push_back(score.value_or(None));
}

std::optional<double> MeasureDay::value(int record) const
{
    return ifAny(m_values[size_t(record)]);
}

std::optional<double> MeasureDay::score(int record) const
{
    return ifAny(m_scores[size_t(record)]);
}

// The number of records, then their hours, values and scores.
QByteArray MeasureDay::toBytes() const
{
    const quint32 count = quint32(m_hours.size());
    QByteArray bytes(reinterpret_cast<const char *>(&count), sizeof(count));
    // Each record takes 17 bytes, one for the hour and eight for each double: 10 records make 4 +
    // 170 = 174.
    bytes.reserve(int(sizeof(count) + count * (1 + 2 * sizeof(double))));
    append(bytes, m_hours);
    append(bytes, m_values);
    append(bytes, m_scores);
    return bytes;
}

std::optional<MeasureDay> MeasureDay::fromBytes(const QByteArray &bytes)
{
    quint32 count = 0;
    if (size_t(bytes.size()) < sizeof(count))
        return std::nullopt;
    std::memcpy(&count, bytes.constData(), sizeof(count));
    // The length must match the count exactly before take() copies anything, since take() checks
    // no bounds.
    if (size_t(bytes.size()) != sizeof(count) + size_t(count) * (1 + 2 * sizeof(double)))
        return std::nullopt;
    MeasureDay day;
    const char *from = take(bytes.constData() + sizeof(count), day.m_hours, count);
    from = take(from, day.m_values, count);
    take(from, day.m_scores, count);
    // One hour outside 0 to 23 rejects the whole day.
    for (const quint8 hour : day.m_hours) {
        if (hour >= HoursADay)
            return std::nullopt;
    }
    return day;
}

// Compared as stored, so that two absent values are the same.
bool MeasureDay::operator==(const MeasureDay &other) const
{
    // As bytes, 0.0 and -0.0 differ, though they are equal as numbers.
    return toBytes() == other.toBytes();
}
