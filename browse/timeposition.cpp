#include "browse/timeposition.h"

#include "db/periodslices.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"

TimePosition::TimePosition(const RecordSelection &counted, ResultPages::Order order, int count,
                           const QDateTime &moment)
    : m_counted(counted)
    , m_order(order)
    , m_nCount(count)
    , m_moment(moment)
{
}

int TimePosition::operator()(JobContext &context) const
{
    const Period &period = m_counted.period();
    const QDateTime moment = qBound(period.start(), m_moment, period.end());
    const bool oldestFirst = m_order == ResultPages::Order::OldestFirst;
    // Oldest first the records stamped before the moment come first; newest
    // first those after it, all but the ones up to and including it.
    PeriodSlices slices(*context.lineFile(),
                        m_counted.withPeriod(Period(period.start(), moment, period.hours())),
                        oldestFirst ? PeriodSlices::End::Excluded : PeriodSlices::End::Included);
    qint64 earlier = 0;
    if (!slices.count(earlier)) {
        if (slices.lastError().isValid())
            context.fail(ReadFailure::describe(slices.lastError()));
        return 0;
    }
    return int(oldestFirst ? earlier : qMax<qint64>(0, m_nCount - earlier));
}
