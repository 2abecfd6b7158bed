#include "browse/resultpages.h"

#include "browse/productionrows.h"

namespace {

const QString Ascending = QStringLiteral("time, uid");
const QString Descending = QStringLiteral("time desc, uid desc");
const QString Limit = QStringLiteral(" limit ?");

} // namespace

ResultPages::ResultPages(const RecordSelection &selection)
    : m_selection(selection)
{
}

BoundStatement ResultPages::pageStatement(int offset, int size) const
{
    // The first page is always the result's first rows, also once the
    // station has written records in front of the page shown: none of them
    // is left before page 1.
    if (offset == 0 || m_shownRows == 0)
        return numbered(offset, size);
    if (offset == m_shownOffset + m_shownRows)
        return after(size);
    if (offset + size == m_shownOffset)
        return before(size);
    return numbered(offset, size);
}

void ResultPages::pageShown(int offset, const ProductionRows &rows)
{
    m_shownOffset = offset;
    m_shownRows = rows.rows.size();
    m_first = rows.first;
    m_last = rows.last;
}

BoundStatement ResultPages::numbered(int offset, int size) const
{
    return {rowsSql(m_selection->condition(), Ascending) + Limit + QStringLiteral(" offset ?"),
            m_selection->boundValues() << size << offset};
}

// The key replaces the period's start: the last row shown lies inside the
// period, and a second lower bound could become the one SQLite walks by.
BoundStatement ResultPages::after(int size) const
{
    const QString where = m_last.rowsAfterCondition() + QStringLiteral(" and time <= ?")
        + besidesBounds();
    return {rowsSql(where, Ascending) + Limit,
            m_last.boundValues() << m_selection->period().endText()
                                 << m_selection->valuesBesidesBounds() << size};
}

// The rows before the first shown are read walking the index backwards from
// it, then put back in the result's order: only the page's rows are sorted.
BoundStatement ResultPages::before(int size) const
{
    const QString where = m_first.rowsBeforeCondition() + QStringLiteral(" and time >= ?")
        + besidesBounds();
    return {QStringLiteral("select * from (%1) order by %2")
                .arg(rowsSql(where, Descending) + Limit, Ascending),
            m_first.boundValues() << m_selection->period().startText()
                                  << m_selection->valuesBesidesBounds() << size};
}

// The selection's tests besides its period's bounds, with a leading " and ".
QString ResultPages::besidesBounds() const
{
    const QString tests = m_selection->conditionBesidesBounds();
    return tests.isEmpty() ? QString() : QStringLiteral(" and ") + tests;
}

QString ResultPages::rowsSql(const QString &where, const QString &order) const
{
    // One substitution pass, so that no text is taken for a marker.
    return QStringLiteral("select *, %1 from %2 where %3 order by %4")
        .arg(RecordKey::storedTimeColumn(), m_selection->table(), where, order);
}
