#pragma once

#include "jobs/job.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class RecordDatabase;
class QThread;

// Starts and stops the viewer's jobs, which the long-lived worker threads
// run (a JobThread's: a page step, a count, an export). It knows every job
// that runs, so the window can ask before it closes, and its shutdown ends
// every worker thread.
class JobRunner : public QObject
{
    Q_OBJECT
public:
    // `db`'s statements are interrupted at shutdown; null where no job reads one.
    explicit JobRunner(RecordDatabase *db, QObject *parent = nullptr);
    ~JobRunner() override;

    // A job that a long-lived worker runs; its starter ends it when the
    // worker's answer arrives. `cancel` asks the worker to stop.
    Job *track(const QString &name, const QString &text, std::function<void()> cancel,
               bool waited = true);
    // A long-lived worker thread, stopped at shutdown; it may be destroyed
    // before. `ended`, where given, is called once shutdown has ended the
    // thread, so that its owner ends the jobs left without an answer before
    // anything is destroyed.
    void addWorkerThread(QThread *thread, const QString &name,
                         std::function<void()> ended = {});

    bool hasWaitedJobs() const;
    // Cancels every job that runs and returns once all of them have ended.
    void cancelAllAndWait();
    // Ends every thread: each job is cancelled, each worker thread is asked
    // to quit and given a short wait, then whatever still runs is asked to
    // stop, and its statement interrupted, until it has ended. Answers still
    // on their way are dropped with their receivers: they are values that
    // nobody has to free.
    void stopThreads();

signals:
    void jobStarted(Job *job);
    void jobEnded(Job *job, Job::Outcome outcome);

private:
    Job *adopt(Job *job);

    RecordDatabase *m_pDB = nullptr;
    QList<Job *> m_RunningJobs;
    struct WorkerThread
    {
        QPointer<QThread> thread;
        QString name;
        std::function<void()> ended;
    };

    QList<WorkerThread> m_WorkerThreads;
};
