/*
 * Keeps day totals in memory for one range of days and one data version. follow() has to come
 * first: hold() takes nothing in until a version is known, and a changed or unknown version
 * empties everything. Inside the range a missing day means the file has none, so the forget
 * methods leave the range as it is.
 */
#include "stats/rollupdays.h"

#include <algorithm>

void RollupDays::follow(std::optional<qint64> dataVersion)
{
    // Two empty optionals compare equal, so an unknown version needs the first test to reach
    // clear().
    if (dataVersion && dataVersion == m_dataVersion)
        return;
    clear();
    m_dataVersion = dataVersion;
}

bool RollupDays::holds(const QDate &first, const QDate &last) const
{
    return m_dataVersion && m_first.isValid() && m_first <= first && last <= m_last;
}

QMap<QDate, DayRollup::Day> RollupDays::days(const QDate &first, const QDate &last) const
{
    QMap<QDate, DayRollup::Day> found;
    for (auto day = m_days.lowerBound(first); day != m_days.cend() && day.key() <= last; ++day)
        found.insert(found.cend(), day.key(), *day);
    return found;
}

void RollupDays::hold(const QDate &first, const QDate &last,
                      const QMap<QDate, DayRollup::Day> &days)
{
    if (!m_dataVersion)
        return;
    // One day of slack joins ranges that only touch: with 1 to 5 held, 6 to 6 gives 1 to 6, while
    // 8 to 8 does not meet.
    const bool meets = m_first.isValid() && first <= m_last.addDays(1) && m_first <= last.addDays(1);
    // A single day read apart (the check between runs) leaves a run's days held.
    if (!meets && m_first.isValid() && first.daysTo(last) < m_first.daysTo(m_last))
        return;
    if (meets) {
        m_first = std::min(m_first, first);
        m_last = std::max(m_last, last);
        // Old entries go first, so a day absent from `days` does not linger.
        for (auto day = m_days.lowerBound(first); day != m_days.end() && day.key() <= last;)
            day = m_days.erase(day);
    } else {
        m_first = first;
        m_last = last;
        m_days.clear();
    }
    for (auto day = days.cbegin(); day != days.cend(); ++day)
        m_days.insert(day.key(), totalsOf(*day));
}

void RollupDays::stored(const QDate &date, const DayRollup::Day &day)
{
    if (m_first.isValid() && m_first <= date && date <= m_last)
        m_days.insert(date, totalsOf(day));
}

void RollupDays::forget(const QDate &day)
{
    m_days.remove(day);
}

void RollupDays::forgetThrough(const QDate &day)
{
    while (!m_days.isEmpty() && m_days.firstKey() <= day)
        m_days.erase(m_days.begin());
}

void RollupDays::forgetEveryDay()
{
    m_days.clear();
}

void RollupDays::clear()
{
    m_dataVersion.reset();
    m_first = QDate();
    m_last = QDate();
    m_days.clear();
}

DayRollup::Day RollupDays::totalsOf(const DayRollup::Day &day)
{
    DayRollup::Day totals = day;
    totals.hours.clear();
    return totals;
}
