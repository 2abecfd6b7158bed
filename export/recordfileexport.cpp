#include "export/recordfileexport.h"

#include "db/databasesql.h"
#include "db/statementrows.h"
#include "export/exportfailure.h"
#include "jobs/jobcontext.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace {

// Progress is reported a few times a second, never per row.
constexpr qint64 ProgressEveryMs = 200;

} // namespace

RecordFileExport::RecordFileExport(Kind kind, const RecordSelection &selection,
                                   const QString &path, RecordWriter::Format format)
    : m_kind(kind)
    , m_format(format)
    , m_Query(selection)
    , m_strPath(path)
{
    m_heading.selection = selection;
}

void RecordFileExport::setText(const QString &heading, const QString &user)
{
    m_heading.title = heading;
    m_heading.user = user;
}

void RecordFileExport::setExpectedCount(qint64 count)
{
    m_nExpected = count;
}

void RecordFileExport::setProgress(Progress progress)
{
    m_progress = std::move(progress);
}

void RecordFileExport::setWriterFactory(WriterFactory factory)
{
    m_writerFactory = std::move(factory);
}

void RecordFileExport::setThumbnails(bool thumbnails)
{
    const bool pictures = thumbnails && m_kind == Production && m_format == RecordWriter::Format::Xlsx;
    m_pictures = pictures ? RecordColumns::Pictures::With : RecordColumns::Pictures::Without;
}

bool RecordFileExport::operator()(JobContext &context)
{
    DataBaseSql &db = *context.lineFile();
    const Run run{context, db, FileIdentity::of(db.databasePath())};
    m_strFailure.clear();
    const bool written = writeFile(run);
    if (!written)
        context.fail(m_strFailure);
    return written;
}

bool RecordFileExport::writeFile(const Run &run)
{
    // A failed or stopped export leaves the file as it was: the writer
    // discards what it holds unless it is committed.
    const std::unique_ptr<RecordWriter> writer = m_writerFactory
        ? m_writerFactory(m_kind, m_strPath, m_heading)
        : RecordWriter::create(m_format, m_kind, m_strPath, m_heading, m_pictures);
    if (!writer->open()) {
        noteTargetFailure(*writer);
        return false;
    }
    const int count = writeRecords(run, *writer);
    if (count < 0 || run.context.isStopped())
        return false;
    if (!writer->commit(count)) {
        noteTargetFailure(*writer);
        return false;
    }
    return true;
}

// Returns the number of records written, or -1 when reading or writing
// failed or the export was asked to stop.
int RecordFileExport::writeRecords(const Run &run, RecordWriter &writer)
{
    int count = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    for (int chunkRows = ChunkSize; chunkRows == ChunkSize;) {
        if (sinceReport.elapsed() >= ProgressEveryMs) {
            reportProgress(run, count);
            sinceReport.restart();
        }
        if (run.context.isStopped())
            return -1;
        if (!writer.isOk()) {
            noteTargetFailure(writer);
            return -1;
        }
        chunkRows = writeChunk(run, writer, count);
        // A chunk that could not be read leaves the file incomplete.
        if (chunkRows < 0)
            return -1;
        if (isReplaced(run)) {
            m_strFailure = ExportFailure::ofReplacedDatabase(run.db.databasePath());
            return -1;
        }
    }
    reportProgress(run, count);
    return count;
}

// Writes the records of the next chunk, numbered on from `count`: how many
// it held, or -1 when it could not be read.
int RecordFileExport::writeChunk(const Run &run, RecordWriter &writer, int &count)
{
    const QStringList columns = RecordColumns::read(m_kind, m_pictures);
    const BoundStatement statement = m_Query.chunkStatement(columns, ChunkSize);
    int chunkRows = 0;
    bool failed = false;
    // Prepared once on the job's connection: every chunk after the first
    // runs the same statement with other values.
    run.db.runPrepared(statement.text, statement.values, [&](QSqlQuery &chunk) {
        // The rows are read from SQLite directly: a QVariant and a QString
        // for every value would take most of the export's time.
        StatementRows rows(chunk);
        while (rows.next()) {
            writer.writeRecord(rows, ++count);
            // Only a full chunk has a successor, which starts after its last record.
            if (++chunkRows == ChunkSize)
                m_Query.continueAfter(rows.integer(RecordColumns::Uid),
                                      rows.blob(ExportQuery::timeBytesColumn(columns)));
        }
        failed = rows.failed();
        if (failed)
            m_strFailure = ExportFailure::ofRead(run.db.databasePath(), rows.error());
    });
    return failed ? -1 : chunkRows;
}

// The connection goes on reading a file that was replaced or removed, while
// the station writes into the one now at the path: records read after that
// are not the ones the result counted, so the export stops.
bool RecordFileExport::isReplaced(const Run &run) const
{
    return run.database.kind() == FileIdentity::Kind::RegularFile
        && !FileIdentity::of(run.db.databasePath()).isSameFileAs(run.database);
}

void RecordFileExport::noteTargetFailure(const RecordWriter &writer)
{
    m_strFailure = ExportFailure::ofTarget(m_strPath, writer.error());
}

// Records the station adds after the count make the export longer than expected.
void RecordFileExport::reportProgress(const Run &run, qint64 written) const
{
    if (m_progress)
        m_progress(run.context, written, qMax(m_nExpected, written));
}
