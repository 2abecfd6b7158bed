/*
 * Hands a pass to a job thread and keeps a weak pointer to the job, through which a test stops it
 * or waits for it.
 */
#include "tests/support/passrunner.h"

#include "db/databasesql.h"
#include "db/workfordb.h"

#include <QSignalSpy>

PassRunner::PassRunner(DataBaseSql *db)
    : m_jobs(db)
    , m_thread(db, &m_jobs, QStringLiteral("clean-up"))
{
}

void PassRunner::start(const QString &cutOff, int keep)
{
    const WorkForDB pass(cutOff, keep);
    m_pJob = m_thread.run(
        JobSpec{QStringLiteral("clean-up"), QString(), false, 0},
        [pass](JobContext &context) { return pass.doWork(*context.database()); },
        [this](const QString &notice) {
            m_bAnswered = true;
            m_strResult = notice;
        });
}

void PassRunner::stop()
{
    if (m_pJob)
        m_pJob->cancel();
}

bool PassRunner::wait(int timeoutMs)
{
    // A job that is gone or has ended emits nothing more, and a spy on it would sit out the whole
    // timeout. Before start() the answer is true as well.
    if (!m_pJob || m_pJob->hasEnded())
        return true;
    QSignalSpy ended(m_pJob.data(), &Job::ended);
    return ended.wait(timeoutMs);
}
