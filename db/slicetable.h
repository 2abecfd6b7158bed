#pragma once

#include <QString>
#include <QVector>

#include <optional>

// The records of a selection as a read in slices of its period counted them:
// each slice's bounds and how many of the records it holds, oldest slice
// first. Adding up the counts finds the slice holding the record at a
// position of the selection's time order, so that reading that record
// costs one slice, not every record in front of it.
class SliceTable
{
public:
    // The records stamped from `from` on (inclusive) up to `to`, inclusive
    // or not as `toIncluded` says: the bounds are texts, compared as the
    // stored times are.
    struct Slice
    {
        QString from;
        QString to;
        bool toIncluded = false;
        qint64 records = 0;
    };
    // The slice holding a position, and the position inside it, counted
    // the same way as the position.
    struct Place
    {
        Slice slice;
        qint64 position = 0;
    };

    // Where a time falls: the slice holding it, if one does, and the records
    // of the slices before it.
    struct Moment
    {
        std::optional<Slice> slice;
        qint64 before = 0;
    };

    // `slice` follows the slices added so far in time; one of no records is
    // left out.
    void add(const Slice &slice);
    bool isEmpty() const { return m_slices.isEmpty(); }
    qint64 total() const { return m_total; }
    // The slice holding the record at `position`, counted from the oldest
    // record or from the newest one; none past the last.
    std::optional<Place> find(qint64 position, bool fromNewest) const;
    // Where the stored time `time` falls among the slices.
    Moment placeOf(const QString &time) const;

private:
    QVector<Slice> m_slices;
    qint64 m_total = 0;
};
