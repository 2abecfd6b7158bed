#include "browse/resultpages.h"

#include "browse/productionrows.h"

#include <algorithm>
#include <limits>

namespace {

const QString Ascending = QStringLiteral("time, uid");
const QString Descending = QStringLiteral("time desc, uid desc");
const QString Limit = QStringLiteral(" limit ?");

// The key found by a seek and the rows from it on, in either order.
const QString SeekKey = QStringLiteral(
    "with seek(t, u) as (select time, uid from %1 where %2 order by %3 limit 1 offset ?) ");
const QString FromKeyUp = QStringLiteral(
    "time >= (select t from seek) and (time > (select t from seek) or uid >= (select u from seek))");
const QString FromKeyDown = QStringLiteral(
    "time <= (select t from seek) and (time < (select t from seek) or uid <= (select u from seek))");
// The bounds of a slice of the count, its end included or not.
const QString SliceWithEnd = QStringLiteral("time >= ? and time <= ?");
const QString SliceBeforeEnd = QStringLiteral("time >= ? and time < ?");

} // namespace

ResultPages::ResultPages(const RecordSelection &selection, Order order)
    : m_selection(selection)
    , m_counted(selection)
    , m_order(order)
{
}

void ResultPages::setCounted(const RecordSelection &counted, int count, const SliceTable &slices)
{
    m_counted = counted;
    m_count = count;
    m_slices = slices.total() == count ? slices : SliceTable();
}

BoundStatement ResultPages::pageStatement(int offset, int size) const
{
    switch (stepTo(offset, size)) {
    case Step::First:
        return seek(*m_selection, From::Start, 0, size);
    case Step::After:
        return after(size);
    case Step::Before:
        return before(size);
    case Step::Last:
        return lastRows(std::max(m_count - offset, 0));
    case Step::FromFarEnd:
        return seekInSlice(offset, size)
            .value_or(seek(*m_counted, From::End, m_count - 1 - offset, size));
    case Step::FromNearEnd:
        break;
    }
    return seekInSlice(offset, size).value_or(seek(*m_counted, From::Start, offset, size));
}

ResultPages::Step ResultPages::stepTo(int offset, int size) const
{
    // The first page is always the result's first rows, also once the
    // station has written records in front of the page shown: none of them
    // is left before page 1.
    if (offset <= 0)
        return Step::First;
    if (m_shownRows > 0 && offset == m_shownOffset + m_shownRows)
        return Step::After;
    if (m_shownRows > 0 && offset + size == m_shownOffset)
        return Step::Before;
    // A page beyond the result's count holds none of its records.
    if (m_count > 0 && offset + size >= m_count)
        return Step::Last;
    // The keys are walked from the nearer end, at most half of them.
    if (m_count > 0 && offset > m_count / 2)
        return Step::FromFarEnd;
    return Step::FromNearEnd;
}

void ResultPages::pageShown(int offset, const ProductionRows &rows)
{
    pageShown(offset, rows.rows.size(), rows.first, rows.last);
}

void ResultPages::pageShown(int offset, int rows, const RecordKey &first, const RecordKey &last)
{
    m_shownOffset = offset;
    m_shownRows = rows;
    m_first = first;
    m_last = last;
}

void ResultPages::extend(const RecordSelection &selection, int count)
{
    m_selection = selection;
    setCounted(selection, count);
}

// Only the time index's keys are walked up to the page's first row, then
// its rows are read from that key on.
BoundStatement ResultPages::seek(const RecordSelection &records, From from, int position,
                                 int size) const
{
    return rowsFromKey(records, {records.condition(), records.boundValues()},
                       from == From::Start ? display() : reversed(), position, size);
}

// The keys in front of the position are walked only inside its slice, from
// the slice's nearer end: at most half a slice, wherever the page lies.
std::optional<BoundStatement> ResultPages::seekInSlice(int offset, int size) const
{
    const std::optional<SliceTable::Place> place = m_slices.find(offset, newestFirst());
    if (!place)
        return std::nullopt;
    const SliceTable::Slice &slice = place->slice;
    const bool fromEnd = place->position > slice.records / 2;
    const BoundStatement keys{
        (slice.toIncluded ? SliceWithEnd : SliceBeforeEnd) + besidesBounds(*m_counted),
        QVariantList{slice.from, slice.to} + m_counted->valuesBesidesBounds()};
    return rowsFromKey(*m_counted, keys, fromEnd ? reversed() : display(),
                       fromEnd ? slice.records - 1 - place->position : place->position, size);
}

BoundStatement ResultPages::rowsFromKey(const RecordSelection &records, const BoundStatement &keys,
                                        const QString &keyOrder, qint64 position, int size) const
{
    const QString seekKey = SeekKey.arg(records.table(), keys.text, keyOrder);
    const Period &period = records.period();
    const QString where = (newestFirst() ? FromKeyDown + QStringLiteral(" and time >= ?")
                                         : FromKeyUp + QStringLiteral(" and time <= ?"))
        + besidesBounds(records);
    return {seekKey + rowsSql(records, where, display()) + Limit,
            QVariantList(keys.values) << position
                                      << (newestFirst() ? period.startText() : period.endText())
                                      << records.valuesBesidesBounds() << size};
}

// The last page is read walking the index backwards from the result's end,
// then put back in the result's order.
BoundStatement ResultPages::lastRows(int rows) const
{
    return {QStringLiteral("select * from (%1) order by %2")
                .arg(rowsSql(*m_counted, m_counted->condition(), reversed()) + Limit, display()),
            m_counted->boundValues() << rows};
}

ResultPages::Walk ResultPages::walk(int offset, int size) const
{
    // Onward is the result's order: toward older records when newest first.
    const bool onward = newestFirst();
    switch (stepTo(offset, size)) {
    case Step::First:
        return {*m_selection, endEdge(*m_selection, onward), onward, 0, size};
    case Step::After:
        return {*m_selection, m_last, onward, 0, size};
    case Step::Before:
        return {*m_selection, m_first, !onward, 0, size};
    case Step::Last:
        return {*m_counted, endEdge(*m_counted, !onward), !onward, 0,
                std::max(m_count - offset, 0)};
    case Step::FromFarEnd:
        return {*m_counted, endEdge(*m_counted, !onward), !onward, m_count - offset - size,
                size};
    case Step::FromNearEnd:
        break;
    }
    return {*m_counted, endEdge(*m_counted, onward), onward, offset, size};
}

// Beyond the bound's own records: every uid lies between the smallest and
// the largest.
RecordKey ResultPages::endEdge(const RecordSelection &records, bool down)
{
    const Period &period = records.period();
    return down ? RecordKey(period.endText().toUtf8(), std::numeric_limits<qint64>::max())
                : RecordKey(period.startText().toUtf8(), std::numeric_limits<qint64>::min());
}

QString ResultPages::farBoundOf(const Walk &walk)
{
    const Period &period = walk.records.period();
    return walk.down ? period.startText() : period.endText();
}

BoundStatement ResultPages::walkRows(const Walk &walk, const RecordKey &key,
                                     const QString &bound, int skip, int size)
{
    BoundStatement test = followingTest(walk.records, key, walk.down, bound);
    const QString rows = rowsSql(walk.records, test.text, inOrder(walk.down));
    return {rows + QStringLiteral(" limit ? offset ?"), test.values << size << skip};
}

BoundStatement ResultPages::walkCount(const Walk &walk, const RecordKey &key,
                                      const QString &bound)
{
    BoundStatement test = followingTest(walk.records, key, walk.down, bound);
    return {QStringLiteral("select count(*) from %1 where %2").arg(walk.records.table(), test.text),
            test.values};
}

BoundStatement ResultPages::after(int size) const
{
    return following(m_last, newestFirst(), farBound(newestFirst()), size);
}

// The rows before the first shown are read walking the index the other way
// from it, then put back in the result's order: only the page's rows are
// sorted.
BoundStatement ResultPages::before(int size) const
{
    BoundStatement rows = following(m_first, !newestFirst(), farBound(!newestFirst()), size);
    rows.text = QStringLiteral("select * from (%1) order by %2").arg(rows.text, display());
    return rows;
}

BoundStatement ResultPages::following(const RecordKey &key, bool newestFirst,
                                      const QString &bound, int size) const
{
    BoundStatement test = followingTest(*m_selection, key, newestFirst, bound);
    return {rowsSql(*m_selection, test.text, inOrder(newestFirst)) + Limit, test.values << size};
}

// The key replaces the period's near bound: the key's row lies inside the
// period, and a second bound on the same side could become the one SQLite
// walks by.
BoundStatement ResultPages::followingTest(const RecordSelection &records, const RecordKey &key,
                                          bool newestFirst, const QString &bound)
{
    const QString where = (newestFirst ? key.rowsBeforeCondition() + QStringLiteral(" and time >= ?")
                                       : key.rowsAfterCondition() + QStringLiteral(" and time <= ?"))
        + besidesBounds(records);
    return {where, key.boundValues() << bound << records.valuesBesidesBounds()};
}

QString ResultPages::farBound(bool newestFirst) const
{
    const Period &period = m_selection->period();
    return newestFirst ? period.startText() : period.endText();
}

QString ResultPages::inOrder(bool newestFirst)
{
    return newestFirst ? Descending : Ascending;
}

QString ResultPages::display() const
{
    return inOrder(newestFirst());
}

QString ResultPages::reversed() const
{
    return inOrder(!newestFirst());
}

// The selection's tests besides its period's bounds, with a leading " and ".
QString ResultPages::besidesBounds(const RecordSelection &records)
{
    const QString tests = records.conditionBesidesBounds();
    return tests.isEmpty() ? QString() : QStringLiteral(" and ") + tests;
}

QString ResultPages::rowsSql(const RecordSelection &records, const QString &where,
                             const QString &order)
{
    // One substitution pass, so that no text is taken for a marker.
    return QStringLiteral("select *, %1 from %2 where %3 order by %4")
        .arg(RecordKey::storedTimeColumn(), records.table(), where, order);
}
