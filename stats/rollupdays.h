#pragma once

#include "stats/dayrollup.h"

#include <QDate>
#include <QMap>

#include <optional>

// The days of the roll-up file as its connection last read them, held in
// memory so that a run reads no row of the file it already has. What is held
// stands for a range of days: every day the file holds inside it, and only
// those. It is trusted while the file's data version, as the connection sees
// it, stays the one it was read at (no other connection committed to the
// file since), and it follows the connection's own writes, which leave that
// version as it was. Only the days' totals are held, not their hours by model.
class RollupDays
{
public:
    // Forgets what is held when `dataVersion` is not the version it was read
    // at, or is unknown (the file's version could not be read).
    void follow(std::optional<qint64> dataVersion);
    // True when every day from `first` to `last` is held.
    bool holds(const QDate &first, const QDate &last) const;
    // The held days from `first` to `last`.
    QMap<QDate, DayRollup::Day> days(const QDate &first, const QDate &last) const;
    // Holds `days`, every day the file holds from `first` to `last`, as read
    // at the version followed: with what is held, where the two ranges meet;
    // otherwise instead of it, unless what is held spans more days.
    void hold(const QDate &first, const QDate &last, const QMap<QDate, DayRollup::Day> &days);
    // Takes in a day the connection has stored, once it is committed.
    void stored(const QDate &date, const DayRollup::Day &day);
    // Forgets `day`, or the days up to and including `day`, or every day,
    // which the connection removes from the file.
    void forget(const QDate &day);
    void forgetThrough(const QDate &day);
    void forgetEveryDay();
    // Holds nothing, for a file opened anew or rebuilt.
    void clear();

private:
    static DayRollup::Day totalsOf(const DayRollup::Day &day);

    std::optional<qint64> m_dataVersion;
    QDate m_first;
    QDate m_last;
    QMap<QDate, DayRollup::Day> m_days;
};
