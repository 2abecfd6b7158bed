#include "browse/checkthread.h"

#include "db/conditionselection.h"
#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"

void CheckThread::run()
{
    QSqlQuery result;
    int count = 0;
    QSqlError error;
    if (m_pDB && m_bCount && !m_CountCondition.isEmpty()) {
        count = PeriodSlices::countRecords(*m_pDB, ConditionSelection::of(m_CountCondition), error);
    } else if (m_pDB) {
        result = m_pDB->fetchDetached(m_strSql);
        error = result.lastError();
        if (m_bCount) {
            while (result.next())
                count = result.value(0).toString().toInt();
        }
    }
    // A statement stopped on purpose has not failed, whatever it says: a lock
    // wait cut short reads as busy.
    const bool stopped = isInterruptionRequested();
    const QString failure = m_bCount && !stopped ? ReadFailure::describe(error) : QString();
    if (!failure.isEmpty())
        emit countFailed(failure);
    emit resultReady(result);
    emit resultCount(count);
}
