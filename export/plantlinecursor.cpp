#include "export/plantlinecursor.h"

#include "db/recorddatabase.h"
#include "export/recordcolumns.h"

PlantLineCursor::PlantLineCursor(const RecordSelection &selection, const QString &line,
                                 PlantRecords::Order order, const QString &columns,
                                 int lineColumn, int chunkSize)
    : m_records(selection, line, order)
    , m_columns(columns)
    , m_nLineColumn(lineColumn)
    , m_nChunkSize(chunkSize)
{
}

bool PlantLineCursor::next(RecordDatabase &db)
{
    if (!m_pRows || !m_pRows->next()) {
        // Only a full chunk has a successor, which starts after its last record.
        if (m_bStarted && !m_after)
            return false;
        if (!readChunk(db) || !m_pRows->next())
            return false;
    }
    if (++m_nChunkRows == m_nChunkSize) {
        const ResultRow &row = *m_pRows;
        m_after = PlantRecords::Key{row.value(RecordColumns::Time).toString(),
                                    row.value(m_nLineColumn).toString(),
                                    int(row.integer(m_nLineColumn + 1)),
                                    row.integer(RecordColumns::Uid)};
    }
    return true;
}

// The chunk's rows are copied out of the connection, so that the cursors
// of several lines can hold theirs side by side.
bool PlantLineCursor::readChunk(RecordDatabase &db)
{
    const BoundStatement statement = m_records.chunkAfter(m_columns, m_after, m_nChunkSize);
    m_bStarted = true;
    m_after.reset();
    m_nChunkRows = 0;
    m_pRows.reset();
    m_chunk = db.fetchDetached(statement.text, statement.values);
    m_pRows = std::make_unique<QueryRows>(m_chunk);
    m_error = m_pRows->error();
    return !m_pRows->failed();
}
