#pragma once

#include "ship/chunkreadahead.h"
#include "ship/linereader.h"
#include "ship/plantwriter.h"
#include "ship/shipsettings.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <optional>

// Ships one line: each chunk continues from the keys the plant holds for
// the generation of the file now at the line's path, read in the chunk's
// own transaction, so nothing but the plant decides where a chunk starts.
// While the plant takes a chunk, the next one is read ahead from the line.
// The line's shift table goes with a chunk when it changed, with no records
// if need be.
class LineShipper
{
    Q_DECLARE_TR_FUNCTIONS(LineShipper)

public:
    enum class Result { Shipped, UpToDate, LineFailed, PlantFailed };

    LineShipper(const ShipSettings::Line &line, ShipSettings::Pictures pictures,
                const QSqlDatabase &plant);

    Result shipChunk();
    QString name() const { return m_line.name; }
    // What failed, for LineFailed and PlantFailed.
    QString error() const { return m_error; }
    // Whether error() differs from what the line last failed with, so that a
    // following shipper says a lasting failure once, not at every look.
    bool isNewError();
    // The records of the last chunk shipped.
    int shippedRecords() const { return m_shipped; }

private:
    Result plantFailed();
    Result rowsRefused(const PlantWriter::Keys &keys);
    // Reads and encodes the chunk after `from`, on the calling thread.
    bool readChunk(const PlantWriter::Keys &from, ShipChunk &chunk);
    // Gives `chunk` the line's shifts when they differ from those shipped
    // for `generation`.
    void addChangedShifts(int generation, ShipChunk &chunk);

    ShipSettings::Line m_line;
    LineReader m_reader;
    PlantWriter m_writer;
    ChunkReadAhead m_ahead;
    QString m_error;
    QString m_said;
    int m_shipped = 0;
    // The shifts this shipper has written for the generation, none before its first chunk.
    int m_shiftsGeneration = 0;
    std::optional<ShiftMap> m_shippedShifts;
};
