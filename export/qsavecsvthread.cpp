#include "export/qsavecsvthread.h"

#include "db/databasesql.h"
#include "db/statementrows.h"
#include "export/csvrecord.h"
#include "export/csvwriter.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace {

// Column positions of a chunk: `uid` and `time` lead every chunk statement.
enum { UidColumn, TimeColumn, FirstField };

// Progress is reported a few times a second, never per row.
constexpr qint64 ProgressEveryMs = 200;

} // namespace

void QSaveCSVThread::setCsvText(QString heading, QString user)
{
    m_strHeading = heading;
    m_strUser = user;
}

void QSaveCSVThread::setCsvJob(DataBaseSql *db, ExportQuery query, QString path, int type)
{
    m_pDB = db;
    m_Query = query;
    m_strPath = path;
    m_nType = type;
}

void QSaveCSVThread::setExpectedCount(qint64 count)
{
    m_nExpected = count;
}

void QSaveCSVThread::run()
{
    bool written = false;
    if (m_nType == 0)
        written = writeHistoryCsv();
    else if (m_nType == 1)
        written = writeLogCsv();
    emit resultWritten(written);
    emit resultReady(m_nType);
}

bool QSaveCSVThread::writeHistoryCsv()
{
    return writeFile({QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("匹配型号"),
                      QStringLiteral("相似度"), QStringLiteral("消耗时间"), QStringLiteral("直径"),
                      QStringLiteral("厚度")},
                     {QStringLiteral("model"), QStringLiteral("correlate"),
                      QStringLiteral("detecttime"), QStringLiteral("diameter"),
                      QStringLiteral("hight")},
                     &QSaveCSVThread::historyFields, QStringLiteral("时间:"));
}

bool QSaveCSVThread::writeLogCsv()
{
    return writeFile({QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("信息")},
                     {QStringLiteral("message")}, &QSaveCSVThread::logFields,
                     QStringLiteral("保存时间:"));
}

bool QSaveCSVThread::writeFile(const QStringList &titles, const QStringList &columns,
                               RowFields fields, const QString &stampLabel)
{
    if (!m_pDB)
        return false;
    // A failed or stopped export leaves the file as it was: the writer
    // discards what it holds unless it is committed.
    CsvWriter writer(m_strPath, CsvWriter::Mode::Replace);
    if (!writer.open())
        return false;
    writer.writeRow({m_strHeading});
    writer.writeRow(titles);
    const int count = writeRecords(writer, columns, fields);
    if (count < 0)
        return false;
    writer.writeRow({QStringLiteral("总数"), QString::number(count)});
    writer.writeTimeStamp(stampLabel);
    writer.writeRow({QStringLiteral("用户:"), m_strUser, QString()});
    return !isInterruptionRequested() && writer.commit();
}

// Returns the number of records written, or -1 when reading or writing
// failed or the export was asked to stop.
int QSaveCSVThread::writeRecords(CsvWriter &writer, const QStringList &columns,
                                 RowFields fields)
{
    int count = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    for (int chunkRows = ChunkSize; chunkRows == ChunkSize;) {
        if (sinceReport.elapsed() >= ProgressEveryMs) {
            reportProgress(count);
            sinceReport.restart();
        }
        if (isInterruptionRequested() || !writer.isOk())
            return -1;
        chunkRows = writeChunk(writer, columns, fields, count);
        // A chunk that could not be read leaves the file incomplete.
        if (chunkRows < 0)
            return -1;
    }
    reportProgress(count);
    return writer.isOk() ? count : -1;
}

// Writes the records of the next chunk, numbered on from `count`: how many
// it held, or -1 when it could not be read.
int QSaveCSVThread::writeChunk(CsvWriter &writer, const QStringList &columns,
                               RowFields fields, int &count)
{
    QSqlQuery chunk;
    m_pDB->execSql(m_Query.chunkSql(columns, ChunkSize), chunk);
    // The rows are read from SQLite directly: a QVariant and a QString for
    // every value would take most of the export's time.
    StatementRows rows(chunk);
    CsvRecord record(writer, rows);
    int chunkRows = 0;
    while (rows.next()) {
        fields(record, ++count);
        record.end();
        // Only a full chunk has a successor, which starts after its last record.
        if (++chunkRows == ChunkSize)
            m_Query.continueAfter(rows.integer(UidColumn),
                                  rows.blob(ExportQuery::timeBytesColumn(columns)));
    }
    return rows.failed() ? -1 : chunkRows;
}

// Records the station adds after the count make the export longer than expected.
void QSaveCSVThread::reportProgress(qint64 written)
{
    emit progress(written, qMax(m_nExpected, written));
}

void QSaveCSVThread::historyFields(CsvRecord &record, int number)
{
    record.addNumber(number);
    record.addText(TimeColumn);
    record.addText(FirstField);
    record.addPercent(FirstField + 1);
    record.addDecimal(FirstField + 2);
    record.addDecimal(FirstField + 3);
    record.addDecimal(FirstField + 4);
}

void QSaveCSVThread::logFields(CsvRecord &record, int number)
{
    record.addNumber(number);
    record.addText(TimeColumn);
    record.addText(FirstField);
    record.addEmpty();
}
