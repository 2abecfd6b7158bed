#include "jobs/jobrunner.h"

#include "db/recorddatabase.h"
#include "jobs/jobslog.h"

#include <QEventLoop>
#include <QThread>

#include <algorithm>

namespace {

// A worker thread is given this long to quit by itself at shutdown.
constexpr unsigned long WorkerQuitMs = 50;
// While a thread has not ended, its statement is interrupted this often.
constexpr unsigned long InterruptEveryMs = 20;

} // namespace

JobRunner::JobRunner(RecordDatabase *db, QObject *parent)
    : QObject(parent)
    , m_pDB(db)
{
}

JobRunner::~JobRunner()
{
    stopThreads();
}

Job *JobRunner::track(const QString &name, const QString &text, std::function<void()> cancel,
                      bool waited)
{
    return adopt(new Job(name, text, waited, std::move(cancel), this));
}

Job *JobRunner::adopt(Job *job)
{
    m_RunningJobs.append(job);
    connect(job, &Job::ended, this, [this, job](Job::Outcome outcome) {
        m_RunningJobs.removeOne(job);
        qCDebug(jobsLog) << "ended:" << job->name() << outcome;
        emit jobEnded(job, outcome);
        job->deleteLater();
    });
    qCDebug(jobsLog) << "started:" << job->name();
    emit jobStarted(job);
    return job;
}

void JobRunner::addWorkerThread(QThread *thread, const QString &name,
                                std::function<void()> ended)
{
    m_WorkerThreads.erase(std::remove_if(m_WorkerThreads.begin(), m_WorkerThreads.end(),
                                         [](const WorkerThread &worker) { return !worker.thread; }),
                          m_WorkerThreads.end());
    m_WorkerThreads.append({thread, name, std::move(ended)});
}

bool JobRunner::hasWaitedJobs() const
{
    return std::any_of(m_RunningJobs.cbegin(), m_RunningJobs.cend(),
                       [](const Job *job) { return job->isWaited(); });
}

void JobRunner::cancelAllAndWait()
{
    if (m_RunningJobs.isEmpty())
        return;
    QEventLoop loop;
    connect(this, &JobRunner::jobEnded, &loop, [this, &loop] {
        if (m_RunningJobs.isEmpty())
            loop.quit();
    });
    for (Job *job : QList<Job *>(m_RunningJobs))
        job->cancel();
    if (!m_RunningJobs.isEmpty())
        loop.exec();
}

void JobRunner::stopThreads()
{
    // Jobs end as cancelled, so no answer that still arrives starts another.
    for (Job *job : QList<Job *>(m_RunningJobs))
        job->cancel();
    for (const WorkerThread &worker : qAsConst(m_WorkerThreads)) {
        if (!worker.thread || !worker.thread->isRunning())
            continue;
        qCDebug(jobsLog) << "ending thread:" << worker.name;
        worker.thread->quit();
        worker.thread->wait(WorkerQuitMs);
    }

    // A thread must never be destroyed while it runs: whatever is still busy
    // after the short wait is asked to stop, and its statement interrupted,
    // until it ends.
    QList<QThread *> running;
    for (const WorkerThread &worker : qAsConst(m_WorkerThreads)) {
        if (worker.thread)
            running << worker.thread.data();
    }
    for (QThread *thread : qAsConst(running))
        thread->requestInterruption();
    for (QThread *thread : qAsConst(running)) {
        while (!thread->wait(InterruptEveryMs)) {
            if (m_pDB)
                m_pDB->interruptAll();
        }
    }
    for (const WorkerThread &worker : qAsConst(m_WorkerThreads)) {
        if (worker.thread && worker.ended)
            worker.ended();
    }
}
