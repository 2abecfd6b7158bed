#pragma once

#include "jobs/job.h"
#include "jobs/jobcontext.h"
#include "jobs/jobspec.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

class RecordDatabase;
class JobRunner;

// The one worker thread of an owner (a page, the exports, the clean-up):
// each piece of the owner's work runs on it as a job of the runner, one job
// after another.
//
// The thread is started by the first job and stays: it keeps its database
// connection (the per-thread connection of its RecordDatabase) open between jobs,
// so a job costs neither a thread nor a connection with its schema parse and
// cold page cache. The connection closes when the thread ends: with this
// object, or when the runner stops every thread (a later job starts the
// thread again).
//
// A job's work gets a JobContext (stop flag, text, progress, failure); the
// value it returns crosses to the owner's thread as a copy and reaches the
// owner's callback there. A job ends once its answer has been handled:
// as done when its work ran to its end (even when a cancel came too late to
// stop it), as failed when the work said so, and as cancelled when it was
// cancelled or stopped before it could finish. Jobs of one stream (JobSpec::stream) answer newest first:
// an older job's answer is stale and dropped, and the job ends as done
// unless it was cancelled.
class JobThread : public QObject
{
    Q_OBJECT
public:
    using Failure = std::function<void(const QString &reason)>;

    // `db` may be null for work that reads no database.
    JobThread(RecordDatabase *db, JobRunner *jobs, const QString &name, QObject *parent = nullptr);
    ~JobThread() override;

    // Runs `work(JobContext &)` on the thread as a job of `jobSpec`. The value
    // it returns reaches `done` on the owner's thread, the reason of a
    // failure reaches `failed`; neither is called for a stale answer or a
    // cancelled job.
    template <typename Work, typename Done>
    Job *run(const JobSpec &jobSpec, Work work, Done done, Failure failed = {})
    {
        using Value = std::decay_t<std::invoke_result_t<Work &, JobContext &>>;
        return submit(
            jobSpec,
            [work = std::move(work)](JobContext &context) mutable {
                return std::any(work(context));
            },
            [done = std::move(done)](const std::any &value) {
                done(std::any_cast<const Value &>(value));
            },
            std::move(failed));
    }

    // A stream of its own for one user of the thread; never 0.
    int newStream();
    // Makes the answers of `stream`'s jobs under way stale and stops them.
    void dropStream(int stream);
    // Cancels every job of `stream` under way.
    void cancelStream(int stream);
    // Whether a job of `stream` has not been answered yet.
    bool isRunning(int stream) const;
    // Whether any job of this thread has not been answered yet.
    bool isBusy() const { return !m_Pending.isEmpty(); }

    RecordDatabase *database() const { return m_pDB; }
    JobRunner *runner() const { return m_pJobs; }

private:
    using StopFlag = std::shared_ptr<std::atomic_bool>;
    using Work = std::function<std::any(JobContext &)>;
    using Delivery = std::function<void(const std::any &value)>;

    struct Pending
    {
        QPointer<Job> job;
        StopFlag stop;
        int stream = 0;
        bool stale = false;
        Delivery deliver;
        Failure failed;
    };

    // What the thread sends back for a job.
    struct Answer
    {
        int serial = 0;
        std::any value;
        // The work did not run, or ran and failed.
        bool failed = false;
        QString failure;
        // The job was asked to stop: whatever failed then is no failure to tell.
        bool stopped = false;
    };

    Job *submit(const JobSpec &jobSpec, Work work, Delivery deliver, Failure failed);
    // Runs a job's work; called on the thread.
    void execute(int serial, Work &work, const StopFlag &stop);
    // Runs `update` on the owner's thread with the job of `serial`, if it
    // has not ended.
    void toJob(int serial, std::function<void(Job &job)> update);
    void onAnswered(const Answer &answer);
    // Raises a job's stop flag, which `db` (may be null) watches.
    static void raise(RecordDatabase *db, const StopFlag &stop);
    static Job::Outcome outcomeOf(const Answer &answer, const Pending &pending);
    // Ends the jobs that will get no answer any more, as cancelled: the
    // thread has ended.
    void endUnanswered();

    RecordDatabase *m_pDB = nullptr;
    JobRunner *m_pJobs = nullptr;
    int m_nSerial = 0;
    int m_nStreams = 0;
    // The first job of the thread's current run.
    int m_nFirstSerialOfRun = 0;
    QMap<int, Pending> m_Pending;
    QThread m_Thread;
    // Lives on m_Thread, which runs the works through it; deleted once
    // m_Thread has ended.
    std::unique_ptr<QObject> m_pWorker;
};
