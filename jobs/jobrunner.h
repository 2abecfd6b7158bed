#pragma once

#include "jobs/job.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class DataBaseSql;
class QThread;

// Starts and stops the viewer's jobs: one-job threads (a count, an export)
// and jobs that the long-lived workers run (a query, a page step). It knows
// every job that runs, so the window can ask before it closes, and its
// shutdown ends every thread, the long-lived ones included.
class JobRunner : public QObject
{
    Q_OBJECT
public:
    // `db`'s statements are interrupted at shutdown; null where no job reads one.
    explicit JobRunner(DataBaseSql *db, QObject *parent = nullptr);
    ~JobRunner() override;

    // Starts `thread`, which deletes itself when it has ended, as the body of
    // a job. Cancelling the job asks the thread to stop. The job ends when the
    // thread has finished, unless its starter ended it before from the
    // thread's own result signal: as cancelled when a cancel was asked, else
    // as done.
    Job *startThread(QThread *thread, const QString &name, const QString &text, bool waited);
    // A job that a long-lived worker runs; its starter ends it when the
    // worker's answer arrives. `cancel` asks the worker to stop.
    Job *track(const QString &name, const QString &text, std::function<void()> cancel,
               bool waited = true);
    // A long-lived worker thread, stopped at shutdown; it may be destroyed
    // before.
    void addWorkerThread(QThread *thread, const QString &name);

    bool hasWaitedJobs() const;
    // Cancels every job that runs and returns once all of them have ended.
    void cancelAllAndWait();
    // Ends every thread: each worker thread is asked to quit and given a
    // short wait, then whatever still runs is asked to stop, and its
    // statement interrupted, until it has ended.
    void stopThreads();

signals:
    void jobStarted(Job *job);
    void jobEnded(Job *job, Job::Outcome outcome);

private:
    Job *adopt(Job *job);

    DataBaseSql *m_pDB = nullptr;
    QList<Job *> m_RunningJobs;
    QList<QPointer<QThread>> m_JobThreads;
    QList<std::pair<QPointer<QThread>, QString>> m_WorkerThreads;
};
