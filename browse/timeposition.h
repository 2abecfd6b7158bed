#pragma once

#include "browse/resultpages.h"
#include "db/recordselection.h"
#include "db/slicetable.h"

#include <QDateTime>
#include <QString>

#include <optional>

class DataBaseSql;
class JobContext;
class QSqlError;
class RecordDatabase;

// The work of a job that finds where a moment falls in a production result:
// how many of its records come before the moment in the result's order
// (those stamped earlier, oldest first; later, newest first). In a line's
// file they are counted in slices of the period through the time index, or,
// where the result's count kept its slices, in the one slice holding the
// moment; over the plant by one statement on the server. A moment outside
// the period falls before its first or after its last record.
class TimePosition
{
public:
    // `counted` holds the result's `count` records (over the plant, of
    // `line`, or of all lines where there is none), in `slices` if its
    // count kept them (a table of another total is not used).
    TimePosition(const RecordSelection &counted, const std::optional<QString> &line,
                 ResultPages::Order order, int count, const QDateTime &moment,
                 const SliceTable &slices = {});

    // Runs on the job's thread; a count that cannot be read fails the job.
    int operator()(JobContext &context) const;

private:
    // The records ahead of the moment in the line's file, or over the plant.
    int inLineFile(JobContext &context, DataBaseSql &db, const QDateTime &moment) const;
    int inPlant(JobContext &context, RecordDatabase &db, const QDateTime &moment) const;
    // The records stamped before the moment (oldest first) or up to it
    // (newest first); false when the count could not be read or was stopped.
    bool countInPeriod(DataBaseSql &db, const QDateTime &moment, bool oldestFirst,
                       qint64 &records, QSqlError &error) const;
    bool countInSlice(DataBaseSql &db, const QDateTime &moment, bool oldestFirst,
                      qint64 &records, QSqlError &error) const;

    RecordSelection m_counted;
    std::optional<QString> m_line;
    ResultPages::Order m_order;
    int m_nCount;
    QDateTime m_moment;
    SliceTable m_slices;
};
