#include "passrunner.h"

#include "db/detectdatadb.h"

PassRunner::PassRunner(DetectDataDB *db)
    : m_db(db)
    , m_worker(new WorkForDB)
    , m_done(m_worker, &WorkForDB::resultReady)
{
    m_worker->m_pDB = db;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

PassRunner::~PassRunner()
{
    m_thread.requestInterruption();
    m_db->interruptAll();
    m_thread.quit();
    m_thread.wait();
}

void PassRunner::start(const QString &cutOff, int keep)
{
    QMetaObject::invokeMethod(m_worker, "doWork", Q_ARG(QString, cutOff), Q_ARG(int, keep));
}
