#include "export/recordfileexport.h"

#include "db/resultrow.h"
#include "export/exportfailure.h"
#include "jobs/jobcontext.h"

#include <QElapsedTimer>

namespace {

// Progress is reported a few times a second, never per row.
constexpr qint64 ProgressEveryMs = 200;

} // namespace

RecordFileExport::RecordFileExport(Kind kind, const RecordSelection &selection,
                                   const QString &path, RecordWriter::Format format)
    : m_kind(kind)
    , m_format(format)
    , m_selection(selection)
    , m_strPath(path)
{
    m_heading.selection = selection;
}

void RecordFileExport::setText(const QString &heading, const QString &user)
{
    m_heading.title = heading;
    m_heading.user = user;
}

void RecordFileExport::setLine(const std::optional<QString> &line)
{
    m_line = line;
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
    const std::unique_ptr<RecordChunks> chunks =
        RecordChunks::of(*context.database(), m_kind, m_selection, m_line, m_pictures);
    const Run run{context, *chunks};
    m_heading.linesNamed = chunks->namesLines();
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
    while (run.chunks.hasMore()) {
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
        // A chunk that could not be read leaves the file incomplete.
        if (!run.chunks.readNext([&](const ResultRow &row) { writer.writeRecord(row, ++count); })) {
            m_strFailure = run.chunks.failure();
            return -1;
        }
    }
    reportProgress(run, count);
    return count;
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
