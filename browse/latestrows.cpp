#include "browse/latestrows.h"

#include "db/databasesql.h"
#include "db/readfailure.h"
#include "jobs/jobthread.h"

#include <QSqlError>

namespace {

// A request's rows, as a copy any thread may read, and what the decoder
// made of them.
struct ReadRows
{
    QSqlQuery rows;
    QVariant decoded;
};

} // namespace

LatestRows::LatestRows(JobThread *thread, const QString &jobName, QObject *parent,
                       Decoder decode)
    : QObject(parent)
    , m_pThread(thread)
    , m_strJobName(jobName)
    , m_Decode(std::move(decode))
    , m_nStream(thread->newStream())
{
    // The rows cross to the receivers in a signal that may be queued.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
}

LatestRows::~LatestRows()
{
    if (m_pThread)
        m_pThread->cancelStream(m_nStream);
}

void LatestRows::request(const BoundStatement &statement)
{
    request(statement, m_Decode);
}

void LatestRows::request(const BoundStatement &statement, const Decoder &decode)
{
    m_pThread->run(
        JobSpec{m_strJobName, QString(), false, m_nStream},
        [statement, decode](JobContext &context) {
            ReadRows read;
            // The rows are copied first, so the statement's read lock is
            // released before any picture is decoded.
            read.rows = context.database()->fetchDetached(statement.text, statement.values);
            // A statement stopped on purpose has not failed, whatever it
            // says: a lock wait cut short reads as busy.
            if (context.isStopped())
                context.fail(QString());
            else if (decode && !read.rows.lastError().isValid())
                read.decoded = decode(read.rows, context);
            return read;
        },
        [this, wasDecoded = bool(decode)](const ReadRows &read) {
            passOn(read.rows, read.decoded, wasDecoded);
        });
}

void LatestRows::requestRead(const Read &read)
{
    m_pThread->run(
        JobSpec{m_strJobName, QString(), false, m_nStream}, read,
        [this](const QVariant &value) { emit decoded(value); },
        [this](const QString &reason) {
            // A read stopped on purpose has no reason to tell.
            if (!reason.isEmpty())
                emit failed(reason);
        });
}

// A statement that failed passes on its reason, never an empty result.
void LatestRows::passOn(const QSqlQuery &rows, const QVariant &decodedRows, bool wasDecoded)
{
    const QSqlError error = rows.lastError();
    if (!error.isValid()) {
        if (wasDecoded)
            emit decoded(decodedRows);
        else
            emit rowsReady(rows);
        return;
    }
    const QString reason = m_pThread->database()->describe(error);
    if (!reason.isEmpty())
        emit failed(reason);
}

void LatestRows::dropPending()
{
    m_pThread->dropStream(m_nStream);
}

bool LatestRows::isRunning() const
{
    return m_pThread->isRunning(m_nStream);
}
