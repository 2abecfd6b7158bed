#include "db/workfordb.h"

#include "db/databasesql.h"

WorkForDB::WorkForDB(QObject *parent)
    : QObject(parent)
{
}

void WorkForDB::doWork(QString strTime, int ncount)
{
    const QString result;
    if (m_pDB) {
        m_pDB->deleteDataBefore(strTime);
        m_pDB->trimLogClass(1, ncount);
        m_pDB->trimLogClass(4, ncount);
    }
    emit resultReady(result);
}
