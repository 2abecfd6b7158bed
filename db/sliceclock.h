#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class DataBaseSql;

// Times one slice of a read in slices: how long its statement held the
// database's read lock (its own work, not its waits for locks held by other
// processes), and from that how long the next slice may be, so that each
// statement holds the lock a few tens of milliseconds and the inspection
// station can write between them.
class SliceClock
{
public:
    // What one slice's statement should cost.
    static constexpr qint64 TargetMs = 25;

    // Starts timing a slice about to run on the calling thread's connection.
    explicit SliceClock(const DataBaseSql &db);

    qint64 heldMs() const;
    // The length of the slice after this one, of `length` (in any unit):
    // aimed at TargetMs, at most four times longer or shorter than `length`,
    // and within [shortest, longest].
    qint64 nextLength(qint64 length, qint64 shortest, qint64 longest) const;

private:
    const DataBaseSql &m_db;
    qint64 m_waitedBefore;
    QElapsedTimer m_clock;
};
