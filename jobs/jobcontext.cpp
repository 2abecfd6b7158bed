/*
 * Passes the work's text and progress to its job as closures through m_toJob, while the stop
 * request and the failure are kept for reading on this side.
 */
#include "jobs/jobcontext.h"

#include "jobs/job.h"

#include <QThread>

JobContext::JobContext(RecordDatabase *db, const std::atomic_bool &stop, ToJob toJob)
    : m_pDB(db)
    , m_stop(stop)
    , m_toJob(std::move(toJob))
{
}

bool JobContext::isStopped() const
{
    return m_stop || QThread::currentThread()->isInterruptionRequested();
}

void JobContext::setText(const QString &text)
{
    // The text is captured by value, as the closure may run after the caller's string is gone.
    m_toJob([text](Job &job) { job.setText(text); });
}

void JobContext::setProgress(qint64 done, qint64 total, const QString &text)
{
    m_toJob([done, total, text](Job &job) { job.setProgress(done, total, text); });
}

void JobContext::fail(const QString &reason)
{
    m_bFailed = true;
    m_strFailure = reason;
}
