#pragma once

#include "db/recordselection.h"
#include "export/recordwriter.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"


class DataBaseSql;

// An export of production records into a CSV file or a workbook as a job of a job thread
// of its own, as the window runs it.
//
// Destroying it cancels the export and waits for its thread, so a test that
// fails half-way never leaves it running.
class ExportRun
{
public:
    ExportRun(DataBaseSql *db, const RecordSelection &selection, const QString &path,
              RecordWriter::Format format = RecordWriter::Format::Csv);

    ExportRun(const ExportRun &) = delete;
    ExportRun &operator=(const ExportRun &) = delete;

    // Production workbooks with each record's thumbnail.
    void setThumbnails(bool thumbnails) { m_bThumbnails = thumbnails; }
    // Runs the export to its end: its time in milliseconds, or -1 when it
    // failed or did not end within `timeoutMs`.
    qint64 run(int timeoutMs = 300000);

private:
    RecordSelection m_selection;
    QString m_strPath;
    RecordWriter::Format m_format;
    bool m_bThumbnails = false;
    JobRunner m_jobs;
    JobThread m_thread;
};
