#include "export/plantchunks.h"

#include "db/queryrows.h"
#include "db/recorddatabase.h"
#include "export/exportfailure.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// The file's order: production records oldest first, log records newest first.
PlantRecords::Order orderOf(RecordColumns::Kind kind)
{
    return kind == RecordColumns::Log ? PlantRecords::Order::NewestFirst
                                      : PlantRecords::Order::OldestFirst;
}

} // namespace

PlantChunks::PlantChunks(RecordDatabase &db, RecordColumns::Kind kind,
                         const RecordSelection &selection, const std::optional<QString> &line,
                         RecordColumns::Pictures pictures)
    : m_db(db)
    , m_records(selection, line, orderOf(kind))
    , m_nChunkSize(pictures == RecordColumns::Pictures::With ? PictureChunkSize : ChunkSize)
    , m_bAllLines(!line)
    , m_nLineColumn(RecordColumns::lineColumn(kind, pictures))
{
    // The columns of a line's file, then the rest of the record's key.
    m_columns = (QStringList{QStringLiteral("uid"), QStringLiteral("time")}
                 + RecordColumns::read(kind, pictures)
                 + QStringList{QStringLiteral("line"), QStringLiteral("generation")})
                    .join(QLatin1Char(','));
}

bool PlantChunks::readNext(const Take &take)
{
    const BoundStatement statement = m_records.chunkAfter(m_columns, m_last, m_nChunkSize);
    int chunkRows = 0;
    QSqlError error;
    m_db.runPrepared(statement.text, statement.values, [&](QSqlQuery &chunk) {
        QueryRows rows(chunk);
        while (rows.next()) {
            take(rows);
            // Only a full chunk has a successor, which starts after its last record.
            if (++chunkRows == m_nChunkSize)
                m_last = PlantRecords::Key{rows.value(RecordColumns::Time).toString(),
                                           rows.value(m_nLineColumn).toString(),
                                           rows.value(m_nLineColumn + 1).toInt(),
                                           rows.integer(RecordColumns::Uid)};
        }
        error = rows.error();
    });
    m_bMore = chunkRows == m_nChunkSize;
    if (!error.isValid())
        return true;
    m_strFailure = ExportFailure::ofPlantRead(m_db.describe(error));
    return false;
}
