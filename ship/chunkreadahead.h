#pragma once

#include "ship/plantwriter.h"
#include "ship/shipchunk.h"

#include <QThreadPool>

#include <functional>
#include <future>

// Reads and encodes a line's next chunk on a thread of the line's own while
// the plant takes the chunk before it, so that the line's read and the
// server's work overlap. A chunk read ahead is used only when it starts at
// the very keys the plant's transaction holds, so a failed or foreign commit
// never skips or repeats a record.
class ChunkReadAhead
{
public:
    // Reads the chunk after the given keys; false when the line failed.
    using Read = std::function<bool(const PlantWriter::Keys &from, ShipChunk &chunk)>;

    explicit ChunkReadAhead(Read read);
    ~ChunkReadAhead();

    ChunkReadAhead(const ChunkReadAhead &) = delete;
    ChunkReadAhead &operator=(const ChunkReadAhead &) = delete;

    // Waits for the chunk being read ahead, so that what it reads with may
    // be used on the calling thread.
    void settle();
    // The chunk after `from`: the one read ahead when it starts there and
    // holds records, else one read now on the calling thread.
    bool read(const PlantWriter::Keys &from, ShipChunk &chunk);
    // Starts reading the chunk after `from` on the line's thread.
    void readAfter(const PlantWriter::Keys &from);

private:
    bool holdsChunkAfter(const PlantWriter::Keys &from) const;

    Read m_read;
    PlantWriter::Keys m_from;
    ShipChunk m_chunk;
    std::future<bool> m_reading;
    bool m_ready = false;
    // Declared last: destroyed first, it ends the thread while the line's
    // connection on that thread can still be closed.
    QThreadPool m_thread;
};
