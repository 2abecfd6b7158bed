/*
 * Tallies production records per model and per hour in sorted maps beside a running total, either
 * row by row or by merging another period's tally. The total is kept in step by both add()
 * methods, so reading it sums nothing.
 */
#include "db/productioncounts.h"

#include <numeric>

namespace {

// Periods are mostly added in their order, the hours of a later one after
// every hour held: those go in at the end without a search.
void addInto(QMap<QString, qint64> &into, const QMap<QString, qint64> &from)
{
    if (into.isEmpty()) {
        into = from;
        return;
    }
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        // lastKey() needs a map that isn't empty, hence the copy above. With hours held up to
        // "2024-05-01 23", "2024-05-02 00" is appended; an equal or lower key goes through
        // operator[], which adds to its count or starts it at zero.
        if (into.lastKey() < it.key())
            into.insert(into.cend(), it.key(), it.value());
        else
            into[it.key()] += it.value();
    }
}

} // namespace

ProductionCounts::ProductionCounts(const QMap<QString, qint64> &perModel,
                                   const QMap<QString, qint64> &perHour)
    : m_perModel(perModel)
    , m_perHour(perHour)
    , m_total(std::accumulate(perModel.cbegin(), perModel.cend(), qint64(0)))
{
}

void ProductionCounts::add(const QString &model, const QString &hour, qint64 records)
{
    m_perModel[model] += records;
    // Records without an hour still reach the total, so the hours may sum to less than it.
    if (!hour.isEmpty())
        m_perHour[hour] += records;
    m_total += records;
}

void ProductionCounts::add(const ProductionCounts &other)
{
    addInto(m_perModel, other.m_perModel);
    addInto(m_perHour, other.m_perHour);
    m_total += other.m_total;
}

QString ProductionCounts::binaryName(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // Decoding replaces malformed bytes, so only valid UTF-8 survives the round trip: the bytes 41
    // FF come back different and are named x'41ff'.
    if (!bytes.isEmpty() && !bytes.contains('\0') && text.toUtf8() == bytes)
        return text;
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

bool ProductionCounts::operator==(const ProductionCounts &other) const
{
    return m_total == other.m_total && m_perModel == other.m_perModel
        && m_perHour == other.m_perHour;
}
