#pragma once

#include "db/plantrecords.h"
#include "db/queryrows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

class RecordDatabase;

// One line's records of an export over the plant, read by the line's own
// keyset (the plant's index of a line's times) a chunk at a time: the
// record it stands on, then the next, the next chunk read when the one it
// holds is over.
class PlantLineCursor
{
public:
    // The records of `line` that `selection` selects, in `order`; a chunk's
    // rows hold `columns`, the line's name at `lineColumn` and its
    // generation after it.
    PlantLineCursor(const RecordSelection &selection, const QString &line,
                    PlantRecords::Order order, const QString &columns, int lineColumn,
                    int chunkSize);

    PlantLineCursor(const PlantLineCursor &) = delete;
    PlantLineCursor &operator=(const PlantLineCursor &) = delete;

    // Moves to the next record: false after the last one, and when a chunk
    // could not be read (error() then says why).
    bool next(RecordDatabase &db);
    QSqlError error() const { return m_error; }

    // The record it stands on.
    const ResultRow &row() const { return *m_pRows; }

private:
    bool readChunk(RecordDatabase &db);

    PlantRecords m_records;
    QString m_columns;
    int m_nLineColumn;
    int m_nChunkSize;
    QSqlQuery m_chunk;
    std::unique_ptr<QueryRows> m_pRows;
    int m_nChunkRows = 0;
    bool m_bStarted = false;
    // The last record of a full chunk, which the next chunk continues after.
    std::optional<PlantRecords::Key> m_after;
    QSqlError m_error;
};
