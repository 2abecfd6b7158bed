#pragma once

#include <QDate>
#include <QSet>
#include <QSqlError>

class DataBaseSql;

// The days that production records added since a known key belong to. The
// key (`uid`) is the station's AUTOINCREMENT key: every record added gets a
// key above every key ever given, so the records added after a moment are
// those above the highest key seen then, found through the key's own index
// without reading a row of any other day.
class AddedDays
{
public:
    // Reads the highest key now and the days of the records above `after`,
    // a few thousand keys a statement; with `after` negative (no key known)
    // every day counts as added to. False, with the statement's error in
    // `error`, when a statement failed or the thread was asked to stop.
    static bool read(DataBaseSql &db, qint64 after, AddedDays &added, QSqlError &error);

    // The highest key of the table when read; -1 for an empty table.
    qint64 highestKey() const { return m_highestKey; }
    // True when any day may have been added to: no key was known, or a
    // stamp names no day.
    bool everyDay() const { return m_everyDay; }
    QSet<QDate> days() const { return m_days; }

private:
    bool readHighestKey(DataBaseSql &db, QSqlError &error);
    bool readDays(DataBaseSql &db, qint64 after, qint64 upTo, QSqlError &error);

    qint64 m_highestKey = -1;
    bool m_everyDay = false;
    QSet<QDate> m_days;
};
