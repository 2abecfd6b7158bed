#include "db/workfordb.h"

#include "db/databasesql.h"

namespace {

const int AlarmClass = 1;
const int RunningStateClass = 4;

} // namespace

WorkForDB::WorkForDB(QObject *parent)
    : QObject(parent)
{
}

void WorkForDB::doWork(QString strTime, int ncount)
{
    if (m_pDB) {
        if (!strTime.isEmpty())
            m_pDB->deleteDataBefore(strTime);
        if (ncount >= 0) {
            m_pDB->trimLogClass(AlarmClass, ncount);
            m_pDB->trimLogClass(RunningStateClass, ncount);
        }
    }
    emit resultReady(QString());
}
