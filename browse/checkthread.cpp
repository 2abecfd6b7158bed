#include "browse/checkthread.h"

#include "db/databasesql.h"
#include "db/periodslices.h"

void CheckThread::run()
{
    QSqlQuery result;
    int count = 0;
    if (m_pDB && m_bCount && !m_CountCondition.isEmpty()) {
        qint64 total = 0;
        PeriodSlices(*m_pDB, m_CountCondition).count(total);
        count = int(total);
    } else if (m_pDB) {
        result = m_pDB->fetchDetached(m_strSql);
        if (m_bCount) {
            while (result.next())
                count = result.value(0).toString().toInt();
        }
    }
    emit resultReady(result);
    emit resultCount(count);
}
