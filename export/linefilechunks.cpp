#include "export/linefilechunks.h"

#include "db/databasesql.h"
#include "db/statementrows.h"
#include "export/exportfailure.h"

#include <QSqlQuery>

LineFileChunks::LineFileChunks(DataBaseSql &db, RecordColumns::Kind kind,
                               const RecordSelection &selection, RecordColumns::Pictures pictures)
    : m_db(db)
    , m_database(FileIdentity::of(db.databasePath()))
    , m_columns(RecordColumns::read(kind, pictures))
    , m_Query(selection)
{
}

bool LineFileChunks::readNext(const Take &take)
{
    const BoundStatement statement = m_Query.chunkStatement(m_columns, ChunkSize);
    int chunkRows = 0;
    bool failed = false;
    // Prepared once on the job's connection: every chunk after the first
    // runs the same statement with other values.
    m_db.runPrepared(statement.text, statement.values, [&](QSqlQuery &chunk) {
        // The rows are read from SQLite directly: a QVariant and a QString
        // for every value would take most of the export's time.
        StatementRows rows(chunk);
        while (rows.next()) {
            take(rows);
            // Only a full chunk has a successor, which starts after its last record.
            if (++chunkRows == ChunkSize)
                m_Query.continueAfter(rows.integer(RecordColumns::Uid),
                                      rows.blob(ExportQuery::timeBytesColumn(m_columns)));
        }
        failed = rows.failed();
        if (failed)
            m_strFailure = ExportFailure::ofRead(m_db.databasePath(), rows.error());
    });
    m_bMore = chunkRows == ChunkSize;
    // A chunk that could not be read leaves the file incomplete.
    if (failed)
        return false;
    if (isReplaced()) {
        m_strFailure = ExportFailure::ofReplacedDatabase(m_db.databasePath());
        return false;
    }
    return true;
}

// The connection goes on reading a file that was replaced or removed, while
// the station writes into the one now at the path: records read after that
// are not the ones the result counted, so the export stops.
bool LineFileChunks::isReplaced() const
{
    return m_database.kind() == FileIdentity::Kind::RegularFile
        && !FileIdentity::of(m_db.databasePath()).isSameFileAs(m_database);
}
