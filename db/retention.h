#pragma once

#include <QString>

class DataBaseSql;

// The retention clean-up of the detection database: production records
// before a cut-off, and log classes cut down to their newest rows.
//
// A clean-up deletes a stretch of a table's time index, oldest row first, in
// chunks that are transactions of their own, so that the station writing the
// same file never waits long for the lock. Each chunk starts at the key where
// the one before it ended, so no statement walks again the rows an earlier
// one passed or deleted, and a pass takes time linear in its rows. Runs on
// the calling thread's connection; a stop request of the thread ends it
// after a chunk.
class Retention
{
public:
    explicit Retention(DataBaseSql &db);

    // Deletes the production records whose time is before `time`. False when
    // a statement failed.
    bool deleteRecordsBefore(const QString &time);
    // Deletes the log rows of the class beyond its newest `keep`. Newest
    // means latest time and, at equal times, highest uid: the order of
    // `order by time desc, uid desc`. The rows to keep are found once, at
    // the start, so rows added during the pass stay. False when a statement
    // failed.
    bool trimLogClass(int logClass, int keep);

private:
    DataBaseSql &m_db;
};
