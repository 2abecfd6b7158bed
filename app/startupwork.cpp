/*
 * Starts one of two read jobs, depending on whether a line's file was given, and passes what they
 * deliver on as signals. A reading of the file that meets a lock arms a single-shot timer which
 * calls start() again, so the cycle repeats until a reading succeeds or fails for another reason.
 */
#include "app/startupwork.h"

#include "app/startupreader.h"
#include "db/detectdatadb.h"
#include "jobs/jobthread.h"

StartupWork::StartupWork(DetectDataDB *db, JobThread *thread, bool mayCreateTables,
                         QObject *parent)
    : QObject(parent)
    , m_pDB(db)
    , m_pThread(thread)
    , m_bMayCreateTables(mayCreateTables)
{
    // Registered by name so that a queued connection can carry a ShiftMap argument.
    qRegisterMetaType<ShiftMap>("ShiftMap");
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &StartupWork::start);
}

void StartupWork::start()
{
    if (!m_pDB) {
        startPlant();
        return;
    }
    const Job *job = m_pThread->run(
        JobSpec{tr("读取班次"), tr("正在读取班次列表"), false, 0},
        StartupReader(m_pDB, m_bMayCreateTables), [this](const StartupReader::Result &result) {
            if (result.read)
                takeShifts(result.shifts);
            else
                takeFailure(result.reason, result.locked);
        });
    // A job that met a lock ends too, but m_bRead is still false then, so isDone() turns true only
    // after a successful reading.
    connect(job, &Job::ended, this, [this] { m_bDone = m_bRead; });
}

void StartupWork::startPlant()
{
    const Job *job = m_pThread->run(
        JobSpec{tr("读取班次"), tr("正在读取各产线的班次和型号"), false, 0}, StartupPlantReader(),
        [this](const StartupPlantReader::Result &plant) {
            m_bRead = true;
            emit plantRead(plant);
        },
        [this](const QString &reason) { emit note(tr("无法读取工厂数据库中的班次和型号：%1").arg(reason)); });
    connect(job, &Job::ended, this, [this] { m_bDone = m_bRead; });
}

void StartupWork::takeShifts(const ShiftMap &shifts)
{
    m_bRead = true;
    emit shiftsRead(shifts);
    if (m_bMetLock)
        emit note(tr("数据库已可以读取，班次列表已更新"));
}

// A lock is waited out; any other failure is said once, and the shift list
// stays at the whole day.
void StartupWork::takeFailure(const QString &reason, bool locked)
{
    if (!locked) {
        emit note(tr("无法读取班次列表：%1").arg(reason));
        return;
    }
    // Said at the first lock only; the flag also makes takeShifts() announce the later success.
    if (!m_bMetLock)
        emit note(tr("数据库正被另一个程序使用，班次列表稍后读取"));
    m_bMetLock = true;
    m_retry.start();
}
