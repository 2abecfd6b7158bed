#include "browse/latestrows.h"

#include "db/job.h"
#include "db/jobrunner.h"
#include "db/readfailure.h"

#include <QSqlError>

#include <utility>

LatestRows::LatestRows(DataBaseSql *db, JobRunner *jobs, const QString &jobName,
                       QObject *parent, Decoder decode)
    : QObject(parent)
    , m_pJobs(jobs)
    , m_strJobName(jobName)
    , m_bDecodes(bool(decode))
    , m_pReader(std::make_unique<RowsReader>(db, std::move(decode)))
{
    // The rows cross from the reader's thread in a queued signal.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    m_pReader->moveToThread(&m_Thread);
    connect(m_pReader.get(), &RowsReader::answered, this, &LatestRows::onAnswered);
    // Queued: it comes after every answer the thread has sent.
    connect(&m_Thread, &QThread::finished, this, &LatestRows::endUnanswered,
            Qt::QueuedConnection);
    m_pJobs->addWorkerThread(&m_Thread, jobName);
}

LatestRows::~LatestRows()
{
    stopPending();
    m_Thread.requestInterruption();
    m_Thread.quit();
    m_Thread.wait();
    endUnanswered();
}

void LatestRows::request(const QString &statement)
{
    stopPending();
    const int serial = ++m_nSerial;
    const auto stop = std::make_shared<std::atomic_bool>(false);
    Job *job = m_pJobs->track(m_strJobName, QString(), [stop] { *stop = true; }, false);
    m_Pending.insert(serial, {job, stop});
    if (!m_Thread.isRunning())
        m_Thread.start(QThread::InheritPriority);
    RowsReader *reader = m_pReader.get();
    QMetaObject::invokeMethod(
        reader, [reader, serial, statement, stop] { reader->read(serial, statement, stop); },
        Qt::QueuedConnection);
}

void LatestRows::dropPending()
{
    stopPending();
    ++m_nSerial;
}

void LatestRows::stopPending()
{
    for (const Pending &pending : qAsConst(m_Pending))
        *pending.stop = true;
}

void LatestRows::onAnswered(const RowsReader::Answer &answer)
{
    const Pending pending = m_Pending.take(answer.serial);
    // A job cancelled (the window closing) passes on nothing, whatever came.
    const bool cancelled = pending.job && pending.job->isCancelRequested();
    if (answer.serial == m_nSerial && !answer.stopped && !cancelled)
        passOn(answer);
    endJob(pending);
}

// A statement that failed passes on its reason, never an empty result.
void LatestRows::passOn(const RowsReader::Answer &answer)
{
    const QSqlError error = answer.rows.lastError();
    if (!error.isValid()) {
        if (m_bDecodes)
            emit decoded(answer.decoded);
        else
            emit rowsReady(answer.rows);
        return;
    }
    const QString reason = ReadFailure::describe(error);
    if (!reason.isEmpty())
        emit failed(reason);
}

void LatestRows::endUnanswered()
{
    const QMap<int, Pending> unanswered = std::exchange(m_Pending, {});
    for (const Pending &pending : unanswered) {
        if (pending.job)
            pending.job->finish(Job::Outcome::Cancelled);
    }
}

void LatestRows::endJob(const Pending &pending)
{
    if (pending.job)
        pending.job->finish(pending.job->isCancelRequested() ? Job::Outcome::Cancelled
                                                             : Job::Outcome::Done);
}
