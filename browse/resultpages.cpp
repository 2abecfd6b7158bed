#include "browse/resultpages.h"

#include "browse/productionrows.h"
#include "db/databasesql.h"
#include "db/periodbounds.h"

namespace {

const QString Ascending = QStringLiteral("time, uid");
const QString Descending = QStringLiteral("time desc, uid desc");

QString textOf(const QVariantMap &condition, const char *key)
{
    return condition.value(QLatin1String(key)).toString();
}

} // namespace

ResultPages::ResultPages(const QVariantMap &condition)
    : m_condition(condition)
{
}

QString ResultPages::pageSql(int offset, int size) const
{
    // The first page is always the result's first rows, also once the
    // station has written records in front of the page shown: none of them
    // is left before page 1.
    if (offset == 0 || m_shownRows == 0)
        return numberedSql(offset, size);
    if (offset == m_shownOffset + m_shownRows)
        return afterSql(size);
    if (offset + size == m_shownOffset)
        return beforeSql(size);
    return numberedSql(offset, size);
}

void ResultPages::pageShown(int offset, const ProductionRows &rows)
{
    m_shownOffset = offset;
    m_shownRows = rows.rows.size();
    m_first = rows.first;
    m_last = rows.last;
}

QString ResultPages::numberedSql(int offset, int size) const
{
    return DataBaseSql::pageSql(rowsSql(DataBaseSql::filterCondition(m_condition), Ascending),
                                size, offset);
}

// The key replaces the period's start: the last row shown lies inside the
// period, and a second lower bound could become the one SQLite walks by.
QString ResultPages::afterSql(int size) const
{
    const QString where = m_last.rowsAfter() + QStringLiteral(" and ")
        + PeriodBounds::until(textOf(m_condition, "time2"))
        + DataBaseSql::filterBesidesPeriod(m_condition);
    return DataBaseSql::pageSql(rowsSql(where, Ascending), size, 0);
}

// The rows before the first shown are read walking the index backwards from
// it, then put back in the result's order: only the page's rows are sorted.
QString ResultPages::beforeSql(int size) const
{
    const QString where = m_first.rowsBefore() + QStringLiteral(" and ")
        + PeriodBounds::from(textOf(m_condition, "time1"))
        + DataBaseSql::filterBesidesPeriod(m_condition);
    return QStringLiteral("select * from (%1) order by %2")
        .arg(DataBaseSql::pageSql(rowsSql(where, Descending), size, 0), Ascending);
}

QString ResultPages::rowsSql(const QString &where, const QString &order) const
{
    // One substitution pass, so that no literal's text is taken for a marker.
    return QStringLiteral("select *, %1 from %2 where %3 order by %4")
        .arg(RecordKey::storedTimeColumn(), DataBaseSql::tableOf(m_condition), where, order);
}
