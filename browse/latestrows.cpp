#include "browse/latestrows.h"

#include "browse/checkthread.h"
#include "db/jobrunner.h"
#include "db/readfailure.h"

#include <QSqlError>

LatestRows::LatestRows(DataBaseSql *db, JobRunner *jobs, const QString &jobName,
                       QObject *parent)
    : QObject(parent)
    , m_pDB(db)
    , m_pJobs(jobs)
    , m_strJobName(jobName)
{
    // The rows cross from the statement's thread in a queued signal.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
}

void LatestRows::request(const QString &statement)
{
    auto *thread = new CheckThread;
    thread->m_pDB = m_pDB;
    thread->m_strSql = statement;
    const int serial = ++m_nSerial;
    // A statement that failed passes on its reason, never an empty result; one
    // stopped on purpose passes on nothing.
    connect(thread, &CheckThread::resultReady, this, [this, serial](QSqlQuery rows) {
        if (serial != m_nSerial)
            return;
        if (!rows.lastError().isValid()) {
            emit rowsReady(rows);
            return;
        }
        const QString reason = ReadFailure::describe(rows.lastError());
        if (!reason.isEmpty())
            emit failed(reason);
    });
    m_pJobs->startThread(thread, m_strJobName, QString(), false);
}

void LatestRows::dropPending()
{
    ++m_nSerial;
}
