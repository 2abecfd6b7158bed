#pragma once

#include "browse/resultpages.h"
#include "db/recordselection.h"

#include <QDateTime>

class JobContext;

// The work of a job that finds where a moment falls in a production result:
// how many of its records come before the moment in the result's order
// (those stamped earlier, oldest first; later, newest first), counted in
// slices of the period through the time index. A moment outside the period
// falls before its first or after its last record.
class TimePosition
{
public:
    // `counted` holds the result's `count` records.
    TimePosition(const RecordSelection &counted, ResultPages::Order order, int count,
                 const QDateTime &moment);

    // Runs on the job's thread; a count that cannot be read fails the job.
    int operator()(JobContext &context) const;

private:
    RecordSelection m_counted;
    ResultPages::Order m_order;
    int m_nCount;
    QDateTime m_moment;
};
