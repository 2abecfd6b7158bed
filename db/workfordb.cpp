#include "db/workfordb.h"

#include "db/databasesql.h"

namespace {

const int AlarmClass = 1;
const int RunningStateClass = 4;

} // namespace

WorkForDB::WorkForDB(const QString &strTime, int ncount)
    : m_strTime(strTime)
    , m_nCount(ncount)
{
}

QString WorkForDB::doWork(DataBaseSql &db) const
{
    bool finished = true;
    if (!m_strTime.isEmpty())
        finished = db.deleteDataBefore(m_strTime);
    if (m_nCount >= 0) {
        finished = db.trimLogClass(AlarmClass, m_nCount) && finished;
        finished = db.trimLogClass(RunningStateClass, m_nCount) && finished;
    }
    // A pass that could not finish says so, never that it is done.
    return finished ? QString() : tr("系统自动清理未能完成，稍后重试");
}
