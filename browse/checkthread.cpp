#include "browse/checkthread.h"

#include "db/databasesql.h"
#include "db/detachedresult.h"

void CheckThread::run()
{
    QSqlQuery result;
    int count = 0;
    if (m_pDB) {
        QSqlQuery query;
        m_pDB->execSql(m_strSql, query);
        if (m_bCount) {
            while (query.next())
                count = query.value(0).toString().toInt();
        }
        result = DetachedResult::copy(query);
    }
    emit resultReady(result);
    emit resultCount(count);
}
