/*
 * Takes one stored day per call through a fresh mark and a fresh count, then removes it, marks it
 * checked or stores it anew; checkNext() returns how that last step went.
 */
#include "stats/rollupcheck.h"

#include "db/daymark.h"
#include "stats/dayrollup.h"
#include "stats/rollupcount.h"

RollupCheck::RollupCheck(DataBaseSql &db, DayRollup &rollup)
    : m_db(db)
    , m_rollup(rollup)
{
}

bool RollupCheck::checkNext()
{
    const QDate day = m_rollup.dayCheckedLongestAgo();
    if (!day.isValid())
        return false;
    const QMap<QDate, DayRollup::Day> stored =
        m_rollup.days(day, day, DayRollup::Detail::HourModels);
    QMap<QDate, DayMark> marks;
    QMap<QDate, DayRollup::Day> fresh;
    QSqlError error;
    if (!stored.contains(day) || !DayMark::read(m_db, day, day, marks, error)
        || !RollupCount::countAgain(m_db, day, day, marks, fresh, error))
        return false;
    const DayRollup::Day &counted = fresh[day];
    // With 100 records in the mark and 101 counted, the two do not describe the same records, so
    // neither is stored.
    if (counted.counts.total() != counted.mark.records)
        return m_rollup.remove(day);
    // Equal contents need no rewrite, only the note that the day was checked.
    if (counted == stored[day])
        return m_rollup.markChecked(day);
    return m_rollup.store({{day, counted}});
}
