/*
 * Keeps the counted slices with a running total and walks them one by one, adding up counts, to
 * place a position or a time.
 */
#include "db/slicetable.h"

void SliceTable::add(const Slice &slice)
{
    if (slice.records <= 0)
        return;
    m_slices.append(slice);
    m_total += slice.records;
}

std::optional<SliceTable::Place> SliceTable::find(qint64 position, bool fromNewest) const
{
    if (position < 0)
        return std::nullopt;
    qint64 passed = 0;
    for (int i = 0; i < m_slices.size(); ++i) {
        const Slice &slice = m_slices.at(fromNewest ? m_slices.size() - 1 - i : i);
        // With slices of 3 and 5 records, position 4 from the oldest is 1 in the second slice;
        // from the newest it is 4 in that same slice.
        if (position < passed + slice.records)
            return Place{slice, position - passed};
        passed += slice.records;
    }
    return std::nullopt;
}

SliceTable::Moment SliceTable::placeOf(const QString &time) const
{
    Moment moment;
    for (const Slice &slice : m_slices) {
        // Between two slices lie no records.
        if (time < slice.from)
            return moment;
        if (time < slice.to || (slice.toIncluded && time == slice.to)) {
            moment.slice = slice;
            return moment;
        }
        moment.before += slice.records;
    }
    return moment;
}
