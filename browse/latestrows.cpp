#include "browse/latestrows.h"

#include "db/jobrunner.h"
#include "db/readfailure.h"

#include <QSqlError>

LatestRows::LatestRows(DataBaseSql *db, JobRunner *jobs, const QString &jobName,
                       QObject *parent, Decoder decode)
    : QObject(parent)
    , m_pDB(db)
    , m_pJobs(jobs)
    , m_strJobName(jobName)
    , m_Decode(std::move(decode))
{
    // The rows cross from the statement's thread in a queued signal.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
}

void LatestRows::request(const QString &statement)
{
    auto *thread = new CheckThread;
    thread->m_pDB = m_pDB;
    thread->m_strSql = statement;
    thread->m_Decode = m_Decode;
    const int serial = ++m_nSerial;
    connect(thread, &CheckThread::decoded, this, [this, serial](const QVariant &value) {
        if (serial == m_nSerial)
            emit decoded(value);
    });
    // A statement that failed passes on its reason, never an empty result; one
    // stopped on purpose (a cancel, the window closing) passes on nothing.
    connect(thread, &CheckThread::resultReady, this, [this, serial, thread](QSqlQuery rows) {
        if (serial != m_nSerial || thread->wasStopped())
            return;
        if (!rows.lastError().isValid()) {
            if (!m_Decode)
                emit rowsReady(rows);
            return;
        }
        const QString reason = ReadFailure::describe(rows.lastError());
        if (!reason.isEmpty())
            emit failed(reason);
    });
    ++m_nRunning;
    connect(thread, &QThread::finished, this, [this] { --m_nRunning; });
    m_pJobs->startThread(thread, m_strJobName, QString(), false);
}

void LatestRows::dropPending()
{
    ++m_nSerial;
}
