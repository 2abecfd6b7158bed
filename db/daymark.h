#pragma once

#include <QDate>
#include <QSqlError>
#include <QString>

class DataBaseSql;

// What the time index alone tells of one day's production records: how many
// there are, their lowest and highest key (`uid`, the rowid that the index
// carries) and their earliest and latest time stamp. A day holds the records
// stamped from its 00:00:00 up to the next day's 00:00:00, that one excluded,
// so that consecutive days hold every record between them.
struct DayMark
{
    qint64 records = 0;
    qint64 lowestUid = 0;
    qint64 highestUid = 0;
    QString earliest;
    QString latest;

    // The same records as far as the index tells: a record deleted, added
    // late or replaced changes the count or the key range.
    bool sameRecords(const DayMark &other) const;

    // The stamp at which `day` starts, "yyyy-MM-dd 00:00:00".
    static QString startOf(const QDate &day);
    // The statement that reads a day's mark.
    static QString statement(const QDate &day);
    // Reads `day`'s mark into `mark`; false, with the statement's error in
    // `error`, when it failed or the thread was asked to stop.
    static bool read(DataBaseSql &db, const QDate &day, DayMark &mark, QSqlError &error);
};
