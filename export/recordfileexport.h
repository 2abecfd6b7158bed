#pragma once

#include "export/recordchunks.h"
#include "export/recordwriter.h"

#include <QString>

#include <functional>
#include <optional>

class JobContext;

// Writes the production records or the log records of one export into a
// file, CSV or an Excel workbook: the work of an export's job, run on the
// job's thread. Both formats read the same chunks; only the writer differs.
//
// The records are read in short chunks (RecordChunks, from a line's file or
// the plant's database) and written as they arrive, so memory stays flat
// however many records the file gets.
class RecordFileExport
{
public:
    using Kind = RecordColumns::Kind;
    static constexpr Kind Production = RecordColumns::Production;
    static constexpr Kind Log = RecordColumns::Log;
    // Records written so far out of `total` expected, told to `context`.
    using Progress = std::function<void(JobContext &context, qint64 written, qint64 total)>;
    // The file's writer; by default the one its format asks for.
    using WriterFactory = std::function<std::unique_ptr<RecordWriter>(
        Kind kind, const QString &path, const RecordWriter::Heading &heading)>;

    // The records of `selection`, which the file's heading also names.
    RecordFileExport(Kind kind, const RecordSelection &selection, const QString &path,
                     RecordWriter::Format format = RecordWriter::Format::Csv);

    void setText(const QString &heading, const QString &user);
    // Over the plant, the records of `line` only; of all lines, each
    // record naming its line, where there is none (the default).
    void setLine(const std::optional<QString> &line);
    // The number of records the export is expected to write, for its progress.
    void setExpectedCount(qint64 count);
    void setProgress(Progress progress);
    void setWriterFactory(WriterFactory factory);
    // Production records into a workbook: each with its thumbnail. The
    // workbook is then held in memory until it is written, so the caller
    // keeps such exports small.
    void setThumbnails(bool thumbnails);

    // Writes the file, reading through the job's connection, and gives up as
    // soon as the job is stopped. True when the whole file was written; else
    // the job fails, saying why (ExportFailure), and the file at the path is
    // left as it was.
    bool operator()(JobContext &context);

    // Records read by one statement of the export.
    static constexpr int ChunkSize = RecordChunks::ChunkSize;

private:
    // The job one write runs in and where its records come from.
    struct Run
    {
        JobContext &context;
        RecordChunks &chunks;
    };

    bool writeFile(const Run &run);
    int writeRecords(const Run &run, RecordWriter &writer);
    // Notes why the file could not be made or written.
    void noteTargetFailure(const RecordWriter &writer);
    void reportProgress(const Run &run, qint64 written) const;

    Kind m_kind = Production;
    RecordWriter::Format m_format;
    RecordColumns::Pictures m_pictures = RecordColumns::Pictures::Without;
    qint64 m_nExpected = 0;
    Progress m_progress;
    WriterFactory m_writerFactory;
    RecordSelection m_selection;
    std::optional<QString> m_line;
    QString m_strPath;
    RecordWriter::Heading m_heading;
    QString m_strFailure;   // why the last write failed, for the operator
};
