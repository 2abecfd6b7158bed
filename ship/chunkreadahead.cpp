#include "ship/chunkreadahead.h"

#include <memory>

ChunkReadAhead::ChunkReadAhead(Read read)
    : m_read(std::move(read))
{
    m_thread.setMaxThreadCount(1);
    // One lasting thread keeps one lasting connection to the line's file.
    m_thread.setExpiryTimeout(-1);
}

ChunkReadAhead::~ChunkReadAhead()
{
    settle();
}

void ChunkReadAhead::settle()
{
    if (m_reading.valid())
        m_ready = m_reading.get();
}

bool ChunkReadAhead::holdsChunkAfter(const PlantWriter::Keys &from) const
{
    return m_ready && !m_chunk.isEmpty() && m_from.generation == from.generation && m_from.uid == from.uid
        && m_from.logUid == from.logUid;
}

bool ChunkReadAhead::read(const PlantWriter::Keys &from, ShipChunk &chunk)
{
    settle();
    const bool readAhead = holdsChunkAfter(from);
    m_ready = false;
    if (readAhead) {
        chunk = std::move(m_chunk);
        return true;
    }
    // None read ahead from these keys, or it came back empty while the
    // station may have written since: read now.
    return m_read(from, chunk);
}

void ChunkReadAhead::readAfter(const PlantWriter::Keys &from)
{
    settle();
    m_from = from;
    m_chunk = ShipChunk();
    m_ready = false;
    auto task = std::make_shared<std::packaged_task<bool()>>(
        [this, from] { return m_read(from, m_chunk); });
    m_reading = task->get_future();
    m_thread.start(QRunnable::create([task] { (*task)(); }));
}
