/*
 * Takes the lock waits during a slice off its elapsed time and scales the next length by the rest.
 */
#include "db/sliceclock.h"

#include "db/databasesql.h"

#include <algorithm>

namespace {

constexpr qint64 MostChangePerSlice = 4;

} // namespace

SliceClock::SliceClock(const DataBaseSql &db)
    : m_db(db)
    , m_waitedBefore(db.lockWaitMs())
{
    m_clock.start();
}

qint64 SliceClock::heldMs() const
{
    return m_clock.elapsed() - (m_db.lockWaitMs() - m_waitedBefore);
}

qint64 SliceClock::nextLength(qint64 length, qint64 shortest, qint64 longest) const
{
    // The floor of 1 ms avoids a division by zero. A length of 1000 held 2 ms wants 12500, bounded
    // to 4000.
    const qint64 wanted = length * TargetMs / std::max<qint64>(heldMs(), 1);
    const qint64 bounded = std::clamp(wanted, length / MostChangePerSlice,
                                      length * MostChangePerSlice);
    return std::clamp(bounded, shortest, longest);
}
