/*
 * Chooses how to read a page from the count and the page last shown. setCounted narrows the
 * records and pageShown notes the shown page's place and end keys; pageStatement only reads this
 * state.
 */
#include "browse/plantpages.h"

#include "browse/productionrows.h"

namespace {

PlantRecords::Key keyOf(const ProductionRows::Row &row)
{
    return {row.time, row.line, row.generation, row.uid};
}

} // namespace

PlantPages::PlantPages(const PlantRecords &records)
    : m_records(records)
{
}

// Pages keep to the keys the count kept to.
void PlantPages::setCounted(const RecordSelection &counted, int count, const SliceTable &)
{
    m_records = m_records.withSelection(counted);
    m_count = count;
}

BoundStatement PlantPages::pageStatement(int offset, int size) const
{
    if (offset <= 0)
        return m_records.firstPage(size);
    // With 50 rows shown from offset 100, offset 150 continues after the last key, and offset 50
    // at size 50 ends before the first.
    if (m_shownRows > 0 && offset == m_shownOffset + m_shownRows)
        return m_records.pageAfter(m_last, size);
    if (m_shownRows > 0 && offset + size == m_shownOffset)
        return m_records.pageBefore(m_first, size);
    // With 120 records, offset 100 and size 50, the last 20 are read.
    if (m_count > 0 && offset < m_count && offset + size >= m_count)
        return m_records.lastRecords(m_count - offset);
    return m_records.pageAt(offset, size);
}

void PlantPages::pageShown(int offset, const ProductionRows &rows)
{
    if (rows.rows.isEmpty())
        pageShown(offset, 0, {}, {});
    else
        pageShown(offset, rows.rows.size(), keyOf(rows.rows.first()), keyOf(rows.rows.last()));
}

void PlantPages::pageShown(int offset, int rows, const PlantRecords::Key &first,
                           const PlantRecords::Key &last)
{
    m_shownOffset = offset;
    m_shownRows = rows;
    m_first = first;
    m_last = last;
}
