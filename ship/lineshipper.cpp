/*
 * Ships a line's records chunk by chunk, driving the reader, the writer and the read ahead in a
 * fixed order. shipChunk() settles the read ahead, looks at the file, resolves the generation,
 * opens the plant's transaction, fetches the chunk and commits it. Each way out after begin() ends
 * that transaction, and what was shipped is remembered only after a commit.
 */
#include "ship/lineshipper.h"

#include "ship/shiplog.h"

#include <QElapsedTimer>

// The callback captures `this`, so the object must stay at its address. m_ahead is declared after
// m_line and m_reader, which the callback uses, and is therefore destroyed before them.
LineShipper::LineShipper(const ShipSettings::Line &line, ShipSettings::Pictures pictures,
                         const QSqlDatabase &plant)
    : m_line(line)
    , m_reader(line.path, pictures)
    , m_writer(plant, line.name)
    , m_ahead([this](const PlantWriter::Keys &from, ShipChunk &chunk) { return readChunk(from, chunk); })
{
}

LineShipper::Result LineShipper::plantFailed()
{
    m_error = m_writer.lastError().text();
    return Result::PlantFailed;
}

// A value the plant's column cannot hold stops this line only; the others ship on.
LineShipper::Result LineShipper::rowsRefused(const PlantWriter::Keys &keys)
{
    m_error = tr("工厂数据库拒收了编号 %1 之后的记录：%2").arg(keys.uid).arg(m_writer.lastError().text());
    return Result::LineFailed;
}

bool LineShipper::readChunk(const PlantWriter::Keys &from, ShipChunk &chunk)
{
    if (!m_reader.read(from.uid, from.logUid, chunk))
        return false;
    PlantWriter::encode(m_line.name, from.generation, chunk);
    return true;
}

LineShipper::Result LineShipper::shipChunk()
{
    m_shipped = 0;
    QElapsedTimer clock;
    clock.start();
    // The read ahead uses m_reader too, so it must be settled before look() touches the same
    // reader.
    m_ahead.settle();
    const qint64 waitedMs = clock.restart();
    qint64 issued = 0;
    if (!m_reader.look() || !m_reader.highestIssuedUid(issued)) {
        m_error = m_reader.error();
        return Result::LineFailed;
    }
    PlantWriter::Keys keys;
    if (!m_writer.resolveGeneration(m_reader.fileKey(), issued, keys) || !m_writer.begin(keys))
        return plantFailed();
    const qint64 looked = clock.restart();
    ShipChunk chunk;
    const bool read = m_ahead.read(keys, chunk);
    const qint64 readMs = clock.restart();
    if (!read) {
        m_writer.rollback();
        m_error = m_reader.error();
        return Result::LineFailed;
    }
    addChangedShifts(keys.generation, chunk);
    // Nothing to write: the rollback releases the row lock begin() took, and clearing m_said lets
    // a later failure count as new even if its text is the same.
    if (chunk.isEmpty() && !chunk.shifts) {
        m_writer.rollback();
        m_said.clear();
        return Result::UpToDate;
    }
    // A line that gave less than was asked is caught up: a read ahead would only take its lock again.
    if (chunk.full)
        m_ahead.readAfter({keys.generation, chunk.lastUid(keys.uid), chunk.lastLogUid(keys.logUid)});
    // A failed commit() has already rolled back, so only the kind of failure is left to decide.
    if (!m_writer.commit(keys, chunk))
        return m_writer.refusedRows() ? rowsRefused(keys) : plantFailed();
    qCDebug(shipLog) << "line" << m_line.name << "waited" << waitedMs << "ms for the read ahead, looked" << looked
                     << "ms, read" << chunk.productionRecords
                     << "+" << chunk.logRecords << "rows in" << readMs << "ms, wrote them in" << clock.elapsed()
                     << "ms";
    m_shipped = chunk.records();
    m_said.clear();
    if (chunk.shifts) {
        m_shiftsGeneration = keys.generation;
        m_shippedShifts = chunk.shifts;
    }
    return Result::Shipped;
}

// A shift table that cannot be read now is read again with the next chunk;
// the records do not wait for it.
void LineShipper::addChangedShifts(int generation, ShipChunk &chunk)
{
    ShiftMap shifts;
    if (!m_reader.readShifts(shifts)) {
        qCDebug(shipLog) << "line" << m_line.name << "shifts not read:" << m_reader.error();
        return;
    }
    // Generations start at 1 and m_shiftsGeneration at 0, so the first chunk carries the shifts
    // whenever they could be read.
    if (m_shiftsGeneration != generation || m_shippedShifts != shifts)
        chunk.shifts = shifts;
}

bool LineShipper::isNewError()
{
    // Asking also records the answer: a second call for the same failure gives false.
    const bool isNew = m_error != m_said;
    m_said = m_error;
    return isNew;
}
