#include "export/csvexport.h"

#include "db/databasesql.h"
#include "db/statementrows.h"
#include "export/csvrecord.h"
#include "export/csvwriter.h"
#include "jobs/jobcontext.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace {

// Column positions of a chunk: `uid` and `time` lead every chunk statement.
enum { UidColumn, TimeColumn, FirstField };

// Progress is reported a few times a second, never per row.
constexpr qint64 ProgressEveryMs = 200;

} // namespace

CsvExport::CsvExport(Kind kind, const ExportQuery &query, const QString &path)
    : m_kind(kind)
    , m_Query(query)
    , m_strPath(path)
{
}

void CsvExport::setText(const QString &heading, const QString &user)
{
    m_strHeading = heading;
    m_strUser = user;
}

void CsvExport::setExpectedCount(qint64 count)
{
    m_nExpected = count;
}

void CsvExport::setProgress(Progress progress)
{
    m_progress = std::move(progress);
}

bool CsvExport::operator()(JobContext &context)
{
    const Run run{context, *context.database()};
    const bool written = m_kind == Production ? writeHistoryCsv(run) : writeLogCsv(run);
    if (!written)
        context.fail(QString());
    return written;
}

bool CsvExport::writeHistoryCsv(const Run &run)
{
    return writeFile(run, {QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("匹配型号"),
                      QStringLiteral("相似度"), QStringLiteral("消耗时间"), QStringLiteral("直径"),
                      QStringLiteral("厚度")},
                     {QStringLiteral("model"), QStringLiteral("correlate"),
                      QStringLiteral("detecttime"), QStringLiteral("diameter"),
                      QStringLiteral("hight")},
                     &CsvExport::historyFields, QStringLiteral("时间:"));
}

bool CsvExport::writeLogCsv(const Run &run)
{
    return writeFile(run, {QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("信息")},
                     {QStringLiteral("message")}, &CsvExport::logFields,
                     QStringLiteral("保存时间:"));
}

bool CsvExport::writeFile(const Run &run, const QStringList &titles, const QStringList &columns,
                          RowFields fields, const QString &stampLabel)
{
    // A failed or stopped export leaves the file as it was: the writer
    // discards what it holds unless it is committed.
    CsvWriter writer(m_strPath, CsvWriter::Mode::Replace);
    if (!writer.open())
        return false;
    writer.writeRow({m_strHeading});
    writer.writeRow(titles);
    const int count = writeRecords(run, writer, columns, fields);
    if (count < 0)
        return false;
    writer.writeRow({QStringLiteral("总数"), QString::number(count)});
    writer.writeTimeStamp(stampLabel);
    writer.writeRow({QStringLiteral("用户:"), m_strUser, QString()});
    return !run.context.isStopped() && writer.commit();
}

// Returns the number of records written, or -1 when reading or writing
// failed or the export was asked to stop.
int CsvExport::writeRecords(const Run &run, CsvWriter &writer, const QStringList &columns,
                            RowFields fields)
{
    int count = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    for (int chunkRows = ChunkSize; chunkRows == ChunkSize;) {
        if (sinceReport.elapsed() >= ProgressEveryMs) {
            reportProgress(run, count);
            sinceReport.restart();
        }
        if (run.context.isStopped() || !writer.isOk())
            return -1;
        chunkRows = writeChunk(run, writer, columns, fields, count);
        // A chunk that could not be read leaves the file incomplete.
        if (chunkRows < 0)
            return -1;
    }
    reportProgress(run, count);
    return writer.isOk() ? count : -1;
}

// Writes the records of the next chunk, numbered on from `count`: how many
// it held, or -1 when it could not be read.
int CsvExport::writeChunk(const Run &run, CsvWriter &writer, const QStringList &columns,
                          RowFields fields, int &count)
{
    const BoundStatement statement = m_Query.chunkStatement(columns, ChunkSize);
    int chunkRows = 0;
    bool failed = false;
    // Prepared once on the job's connection: every chunk after the first
    // runs the same statement with other values.
    run.db.runPrepared(statement.text, statement.values, [&](QSqlQuery &chunk) {
        // The rows are read from SQLite directly: a QVariant and a QString
        // for every value would take most of the export's time.
        StatementRows rows(chunk);
        CsvRecord record(writer, rows);
        while (rows.next()) {
            fields(record, ++count);
            record.end();
            // Only a full chunk has a successor, which starts after its last record.
            if (++chunkRows == ChunkSize)
                m_Query.continueAfter(rows.integer(UidColumn),
                                      rows.blob(ExportQuery::timeBytesColumn(columns)));
        }
        failed = rows.failed();
    });
    return failed ? -1 : chunkRows;
}

// Records the station adds after the count make the export longer than expected.
void CsvExport::reportProgress(const Run &run, qint64 written) const
{
    if (m_progress)
        m_progress(run.context, written, qMax(m_nExpected, written));
}

void CsvExport::historyFields(CsvRecord &record, int number)
{
    record.addNumber(number);
    record.addText(TimeColumn);
    record.addText(FirstField);
    record.addPercent(FirstField + 1);
    record.addDecimal(FirstField + 2);
    record.addDecimal(FirstField + 3);
    record.addDecimal(FirstField + 4);
}

void CsvExport::logFields(CsvRecord &record, int number)
{
    record.addNumber(number);
    record.addText(TimeColumn);
    record.addText(FirstField);
    record.addEmpty();
}
