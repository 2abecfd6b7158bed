/*
 * Hands an owner's work to one thread and brings each answer back to the owner's thread. submit()
 * records a job under a rising serial and queues execute() on the worker object; execute() queues
 * onAnswered(), which takes the record out, calls the owner's callback where the answer still
 * counts, and finishes the job. m_Pending has no lock, so whatever reads or changes it must run on
 * the owner's thread. Jobs whose thread ended without answering are finished by endUnanswered().
 */
#include "jobs/jobthread.h"

#include "db/recorddatabase.h"
#include "db/stopflagwatch.h"
#include "jobs/jobrunner.h"
#include "jobs/jobslog.h"

#include <optional>
#include <utility>

JobThread::JobThread(RecordDatabase *db, JobRunner *jobs, const QString &name, QObject *parent)
    : QObject(parent)
    , m_pDB(db)
    , m_pJobs(jobs)
    , m_pWorker(std::make_unique<QObject>())
{
    m_Thread.setObjectName(name);
    m_pWorker->moveToThread(&m_Thread);
    // Queued: it comes after every answer the thread has sent.
    connect(&m_Thread, &QThread::finished, this, &JobThread::endUnanswered,
            Qt::QueuedConnection);
    m_pJobs->addWorkerThread(&m_Thread, name, [this] { endUnanswered(); });
}

JobThread::~JobThread()
{
    // The flags go up before the wait below, since wait() has no time limit here and returns only
    // once the current work does.
    for (const Pending &pending : qAsConst(m_Pending)) {
        raise(m_pDB, pending.stop);
        if (pending.job)
            pending.job->cancel();
    }
    m_Thread.requestInterruption();
    m_Thread.quit();
    m_Thread.wait();
    // The thread has ended, so this finishes each job still pending; the queued call from finished
    // would not reach a destroyed object.
    endUnanswered();
}

int JobThread::newStream()
{
    return ++m_nStreams;
}

Job *JobThread::submit(const JobSpec &jobSpec, Work work, Delivery deliver, Failure failed)
{
    // Stream 0 is shared by unrelated jobs, so dropping it would stop jobs that have nothing to do
    // with this one.
    if (jobSpec.stream != 0)
        dropStream(jobSpec.stream);
    const int serial = ++m_nSerial;
    const auto stop = std::make_shared<std::atomic_bool>(false);
    Job *job = m_pJobs->track(
        jobSpec.name, jobSpec.text, [db = m_pDB, stop] { raise(db, stop); }, jobSpec.waited);
    m_Pending.insert(serial, {job, stop, jobSpec.stream, false, std::move(deliver), std::move(failed)});
    if (!m_Thread.isRunning()) {
        qCDebug(jobsLog) << "starting thread:" << m_Thread.objectName();
        // Serials below this one belong to an earlier run. With jobs 1 to 3 left over and 4
        // starting the thread again, endUnanswered() ends 1 to 3 and keeps 4.
        m_nFirstSerialOfRun = serial;
        m_Thread.start(QThread::InheritPriority);
    }
    QMetaObject::invokeMethod(
        m_pWorker.get(),
        [this, serial, work = std::move(work), stop]() mutable { execute(serial, work, stop); },
        Qt::QueuedConnection);
    return job;
}

void JobThread::execute(int serial, Work &work, const StopFlag &stop)
{
    Answer answer;
    answer.serial = serial;
    JobContext context(m_pDB, *stop, [this, serial](std::function<void(Job &)> update) {
        toJob(serial, std::move(update));
    });
    // Stands for work skipped because its flag was already up: failed and stopped together make
    // outcomeOf() report a cancelled job, unless it is stale.
    answer.failed = true;
    if (!context.isStopped()) {
        std::optional<StopFlagWatch> watch;
        if (m_pDB)
            watch.emplace(*m_pDB, stop.get());
        answer.value = work(context);
        answer.failed = context.hasFailed();
        answer.failure = context.failure();
    }
    answer.stopped = context.isStopped();
    QMetaObject::invokeMethod(
        this, [this, answer = std::move(answer)] { onAnswered(answer); }, Qt::QueuedConnection);
}

void JobThread::toJob(int serial, std::function<void(Job &)> update)
{
    QMetaObject::invokeMethod(
        this,
        [this, serial, update = std::move(update)] {
            // A serial already answered gives a default Pending with a null job, so a late update
            // is dropped.
            const Pending pending = m_Pending.value(serial);
            if (pending.job && !pending.job->hasEnded())
                update(*pending.job);
        },
        Qt::QueuedConnection);
}

void JobThread::onAnswered(const Answer &answer)
{
    if (!m_Pending.contains(answer.serial))
        return;
    // Taken out before the callbacks, so one that submits again or asks isBusy() no longer finds
    // this job.
    const Pending pending = m_Pending.take(answer.serial);
    const Job::Outcome outcome = outcomeOf(answer, pending);
    // A cancel that came too late still withholds the value, though the job then ends as done.
    const bool current = !pending.stale && pending.job && !pending.job->isCancelRequested();
    if (current && outcome == Job::Outcome::Done)
        pending.deliver(answer.value);
    else if (current && outcome == Job::Outcome::Failed && pending.failed)
        pending.failed(answer.failure);
    if (pending.job)
        pending.job->finish(outcome);
}

// Work that has run to its end is done, even when a cancel came too late to
// stop it; a stale job's failure is none, and whatever a stop cut short has
// been cancelled.
Job::Outcome JobThread::outcomeOf(const Answer &answer, const Pending &pending)
{
    if (!answer.failed)
        return Job::Outcome::Done;
    if (pending.job && pending.job->isCancelRequested())
        return Job::Outcome::Cancelled;
    if (pending.stale)
        return Job::Outcome::Done;
    return answer.stopped ? Job::Outcome::Cancelled : Job::Outcome::Failed;
}

void JobThread::dropStream(int stream)
{
    for (Pending &pending : m_Pending) {
        if (pending.stream != stream)
            continue;
        raise(m_pDB, pending.stop);
        pending.stale = true;
    }
}

// The flag is looked at by the statement's own connection where it can
// (SQLite); the database is told, so that one it cannot look at is ended.
void JobThread::raise(RecordDatabase *db, const StopFlag &stop)
{
    *stop = true;
    if (db)
        db->stopFlagRaised();
}

void JobThread::cancelStream(int stream)
{
    for (const Pending &pending : qAsConst(m_Pending)) {
        if (pending.stream == stream && pending.job)
            pending.job->cancel();
    }
}

bool JobThread::isRunning(int stream) const
{
    for (const Pending &pending : m_Pending) {
        if (pending.stream == stream)
            return true;
    }
    return false;
}

void JobThread::endUnanswered()
{
    // Jobs given to the thread started again since are left to it.
    const int firstKept = m_Thread.isRunning() ? m_nFirstSerialOfRun : m_nSerial + 1;
    // A copy of the keys, since the loop removes entries; QMap yields them ascending, so the first
    // kept serial can end the loop.
    const QList<int> unanswered = m_Pending.keys();
    for (const int serial : unanswered) {
        if (serial >= firstKept)
            break;
        const Pending pending = m_Pending.take(serial);
        // Its work, still queued for a thread started again, is skipped.
        *pending.stop = true;
        if (pending.job)
            pending.job->finish(Job::Outcome::Cancelled);
    }
}
