#pragma once

#include "export/exportquery.h"

#include <QString>

#include <functional>

class CsvRecord;
class CsvWriter;
class DataBaseSql;
class JobContext;

// Writes the production records or the log records of one export into a
// CSV file: the work of an export's job, run on the job's thread.
//
// The records are read in short chunks and written as they arrive, so memory
// stays flat however many records the file gets.
class CsvExport
{
public:
    enum Kind { Production = 0, Log = 1 };
    // Records written so far out of `total` expected, told to `context`.
    using Progress = std::function<void(JobContext &context, qint64 written, qint64 total)>;

    CsvExport(Kind kind, const ExportQuery &query, const QString &path);

    void setText(const QString &heading, const QString &user);
    // The number of records the export is expected to write, for its progress.
    void setExpectedCount(qint64 count);
    void setProgress(Progress progress);

    // Writes the file, reading through the job's connection, and gives up as
    // soon as the job is stopped. True when the whole file was written; else
    // the job fails and the file at the path is left as it was.
    bool operator()(JobContext &context);

    // Records read by one statement of the export.
    static constexpr int ChunkSize = 1000;

private:
    // Writes the fields of the `number`th record from the chunk's current row.
    using RowFields = void (*)(CsvRecord &record, int number);

    // The job one write runs in, and its connection.
    struct Run
    {
        JobContext &context;
        DataBaseSql &db;
    };

    bool writeHistoryCsv(const Run &run);
    bool writeLogCsv(const Run &run);
    bool writeFile(const Run &run, const QStringList &titles, const QStringList &columns,
                   RowFields fields, const QString &stampLabel);
    int writeRecords(const Run &run, CsvWriter &writer, const QStringList &columns,
                     RowFields fields);
    int writeChunk(const Run &run, CsvWriter &writer, const QStringList &columns,
                   RowFields fields, int &count);
    void reportProgress(const Run &run, qint64 written) const;

    static void historyFields(CsvRecord &record, int number);
    static void logFields(CsvRecord &record, int number);

    Kind m_kind = Production;
    qint64 m_nExpected = 0;
    Progress m_progress;
    ExportQuery m_Query;
    QString m_strPath;
    QString m_strHeading;
    QString m_strUser;
};
