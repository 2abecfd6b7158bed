#include "tests/support/exportrun.h"

#include "db/databasesql.h"
#include "export/exportquery.h"

#include <QElapsedTimer>

ExportRun::ExportRun(DataBaseSql *db, const QVariantMap &condition, const QString &path)
    : m_db(db)
{
    m_thread.setCsvText(QStringLiteral("标题"), QStringLiteral("username"));
    m_thread.setCsvJob(db, ExportQuery::fromCondition(condition), path, 0);
    QObject::connect(&m_thread, &QSaveCSVThread::resultWritten, &m_thread,
                     [this](bool written) { m_written = written; }, Qt::DirectConnection);
}

ExportRun::~ExportRun()
{
    m_thread.requestInterruption();
    m_db->interruptAll();
    m_thread.wait();
}

qint64 ExportRun::run(unsigned long timeoutMs)
{
    m_written = false;
    QElapsedTimer clock;
    clock.start();
    m_thread.start();
    if (!m_thread.wait(timeoutMs) || !m_written)
        return -1;
    return clock.elapsed();
}
