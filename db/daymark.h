#pragma once

#include <QDate>
#include <QMap>
#include <QSqlError>
#include <QString>
#include <QVariantList>

class DataBaseSql;

// What the time index alone tells of one day's production records: how many
// there are and the latest time stamp among them. A day holds the records
// stamped from its 00:00:00 up to the next day's 00:00:00, that one
// excluded, so that consecutive days hold every record between them.
//
// The count tells a record deleted (the clean-up) or added late, and a file
// put in place of the database is told by the roll-up's own note of the
// file. A record changed in place leaves both as they were: RollupCheck
// counts the stored days again for those. A key sum or key range would
// catch a deletion and an addition on the same day between two requests
// too, but reads every key from the index and makes the look twice as slow.
struct DayMark
{
    qint64 records = 0;
    QString latest;

    // The same records as far as the index tells.
    bool sameRecords(const DayMark &other) const { return records == other.records; }

    // The stamp at which `day` starts, "yyyy-MM-dd 00:00:00".
    static QString startOf(const QDate &day);
    // The statement that reads a day's mark: one row of the day
    // ("yyyy-MM-dd"), its count and its latest stamp, with the day's
    // boundValues() bound to its placeholders in their order.
    static QString statement();
    static QVariantList boundValues(const QDate &day);
    // Reads the marks of the days from `first` to `last` into `marks`,
    // several days a statement, as many as hold the read lock for about
    // what one slice of a sliced read does; false, with the statement's
    // error in `error`, when one failed or the thread was asked to stop.
    static bool read(DataBaseSql &db, const QDate &first, const QDate &last,
                     QMap<QDate, DayMark> &marks, QSqlError &error);
    // Reads the latest stamp of `day` into `latest` (null for a day without
    // records): one seek of the time index.
    static bool readLatest(DataBaseSql &db, const QDate &day, QString &latest, QSqlError &error);
};
