#include "db/workfordb.h"

#include "db/detectdatadb.h"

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
    bool finished = true;
    if (m_pDB) {
        if (!strTime.isEmpty())
            finished = m_pDB->deleteDataBefore(strTime);
        if (ncount >= 0) {
            finished = m_pDB->trimLogClass(AlarmClass, ncount) && finished;
            finished = m_pDB->trimLogClass(RunningStateClass, ncount) && finished;
        }
    }
    // A pass that could not finish says so, never that it is done.
    emit resultReady(finished ? QString() : tr("系统自动清理未能完成，稍后重试"));
}
