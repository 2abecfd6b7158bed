#pragma once

#include "browse/resultpages.h"
#include "db/recordselection.h"
#include "db/slicetable.h"

#include <QDateTime>

class DataBaseSql;
class JobContext;
class QSqlError;

// The work of a job that finds where a moment falls in a production result:
// how many of its records come before the moment in the result's order
// (those stamped earlier, oldest first; later, newest first), counted in
// slices of the period through the time index, or, where the result's count
// kept its slices, in the one slice holding the moment. A moment outside the
// period falls before its first or after its last record.
class TimePosition
{
public:
    // `counted` holds the result's `count` records, in `slices` if its count
    // kept them (a table of another total is not used).
    TimePosition(const RecordSelection &counted, ResultPages::Order order, int count,
                 const QDateTime &moment, const SliceTable &slices = {});

    // Runs on the job's thread; a count that cannot be read fails the job.
    int operator()(JobContext &context) const;

private:
    // The records stamped before the moment (oldest first) or up to it
    // (newest first); false when the count could not be read or was stopped.
    bool countInPeriod(DataBaseSql &db, const QDateTime &moment, bool oldestFirst,
                       qint64 &records, QSqlError &error) const;
    bool countInSlice(DataBaseSql &db, const QDateTime &moment, bool oldestFirst,
                      qint64 &records, QSqlError &error) const;

    RecordSelection m_counted;
    ResultPages::Order m_order;
    int m_nCount;
    QDateTime m_moment;
    SliceTable m_slices;
};
