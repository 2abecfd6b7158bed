#include "browse/checkthread.h"

#include "db/databasesql.h"

void CheckThread::run()
{
    QSqlQuery result;
    int count = 0;
    if (m_pDB) {
        result = m_pDB->fetchDetached(m_strSql);
        if (m_bCount) {
            while (result.next())
                count = result.value(0).toString().toInt();
        }
    }
    emit resultReady(result);
    emit resultCount(count);
}
