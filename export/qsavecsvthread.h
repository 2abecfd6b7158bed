#pragma once

#include "export/exportquery.h"

#include <QString>
#include <QThread>

class CsvRecord;
class CsvWriter;
class DataBaseSql;

// Writes the production records (kind 0) or the log records (kind 1) of one
// export into a CSV file on a thread of its own.
//
// The records are read in short chunks and written as they arrive, so memory
// stays flat however many records the file gets.
class QSaveCSVThread : public QThread
{
    Q_OBJECT
public:
    QSaveCSVThread() = default;

    void setCsvText(QString heading, QString user);
    void setCsvJob(DataBaseSql *db, ExportQuery query, QString path, int type);
    // The number of records the export is expected to write, for its progress.
    void setExpectedCount(qint64 count);

    // Records read by one statement of the export.
    static constexpr int ChunkSize = 1000;

signals:
    // Records written so far out of `total` expected.
    void progress(qint64 written, qint64 total);
    // Whether the whole file was written; emitted just before resultReady.
    void resultWritten(bool written);
    void resultReady(int nType);

protected:
    void run() override;

private:
    // Writes the fields of the `number`th record from the chunk's current row.
    using RowFields = void (*)(CsvRecord &record, int number);

    bool writeHistoryCsv();
    bool writeLogCsv();
    bool writeFile(const QStringList &titles, const QStringList &columns, RowFields fields,
                   const QString &stampLabel);
    int writeRecords(CsvWriter &writer, const QStringList &columns, RowFields fields);
    int writeChunk(CsvWriter &writer, const QStringList &columns, RowFields fields, int &count);
    void reportProgress(qint64 written);

    static void historyFields(CsvRecord &record, int number);
    static void logFields(CsvRecord &record, int number);

    int m_nType = 0;
    qint64 m_nExpected = 0;
    DataBaseSql *m_pDB = nullptr;
    ExportQuery m_Query;
    QString m_strPath;
    QString m_strHeading;
    QString m_strUser;
};
