/*
 * Runs one export on its job thread while the caller waits in an event loop for the job's end, and
 * times it from submission to that end.
 */
#include "tests/support/exportrun.h"

#include "db/databasesql.h"
#include "export/recordfileexport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

// The runner is declared before the thread that points to it, so the thread is destroyed first.
ExportRun::ExportRun(DataBaseSql *db, const RecordSelection &selection, const QString &path,
                     RecordWriter::Format format)
    : m_selection(selection)
    , m_strPath(path)
    , m_format(format)
    , m_jobs(db)
    , m_thread(db, &m_jobs, QStringLiteral("export"))
{
    // The spy on a job's end records its outcome.
    qRegisterMetaType<Job::Outcome>();
}

qint64 ExportRun::run(int timeoutMs)
{
    RecordFileExport csv(RecordFileExport::Production, m_selection, m_strPath, m_format);
    csv.setText(QStringLiteral("标题"), QStringLiteral("username"));
    csv.setThumbnails(m_bThumbnails);
    // The answer callback refers to this local, so a run that times out must cancel its job before
    // returning. It stays false when no answer comes, which gives -1.
    bool written = false;
    QElapsedTimer clock;
    clock.start();
    const QPointer<Job> job = m_thread.run(JobSpec{QStringLiteral("export"), QString(), false, 0},
                                           csv, [&written](bool whole) { written = whole; });
    QSignalSpy ended(job.data(), &Job::ended);
    if (!ended.wait(timeoutMs)) {
        // A cancelled job hands its answer to nobody.
        if (job)
            job->cancel();
        return -1;
    }
    return written ? clock.elapsed() : -1;
}
