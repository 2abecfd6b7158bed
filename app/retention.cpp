// zrReport: the retention clean-up passes.
#include "app/zrreport.h"

#include "db/detectdatadb.h"
#include "db/recordspan.h"
#include "db/timetext.h"
#include "db/workfordb.h"
#include "jobs/jobthread.h"
#include "settings/viewersettings.h"
#include "stats/dayrollup.h"

#include <QDateTime>
#include <QStatusBar>
#include <QTimer>

namespace {

// The first pass waits until the window is up and the operator can work.
constexpr int FirstPassDelayMs = 5 * 1000;
constexpr int PassIntervalMs = 24 * 60 * 60 * 1000;
// A pass that could not finish (the file locked, say) is tried again soon.
constexpr int RetryIntervalMs = 5 * 60 * 1000;

// The roll-up forgets the days up to the cut-off's, which the pass deletes
// from; an empty cut-off deletes no production record.
void forgetCleanedDays(const QString &rollupFile, const QString &database, const QString &cutOff)
{
    const QDate cutDay = RecordSpan::dayHolding(cutOff);
    if (!rollupFile.isEmpty() && cutDay.isValid())
        DayRollup(rollupFile, database).forgetThrough(cutDay);
}

} // namespace

// Nothing is ever deleted unless the plant sets a positive value; a value
// out of its range turns the clean-up off instead of being wrapped.
void zrReport::scheduleCleanup(const ViewerSettings &settings)
{
    m_nCleanupDays = settings.cleanupDays();
    m_nLogKeep = settings.logKeep();
    m_strRollupFile = settings.rollupFile();
    // A database that can only be read is left as it is.
    if (settings.database().state() == DatabaseLocation::State::ReadOnly)
        return;
    if (m_nCleanupDays == 0 && m_nLogKeep == 0)
        return;
    m_pCleanupTimer = new QTimer(this);
    connect(m_pCleanupTimer, &QTimer::timeout, this, &zrReport::startCleanupPass);
    m_pCleanupTimer->start(FirstPassDelayMs);
}

// An empty cut-off keeps every production record and a negative count every
// log record: a pass deletes only what the plant configured.
void zrReport::startCleanupPass()
{
    m_pCleanupTimer->setInterval(PassIntervalMs);   // after the first pass, one a day
    const QString cutOff = m_nCleanupDays > 0
        ? TimeText::of(QDateTime::currentDateTime().addDays(-m_nCleanupDays))
        : QString();
    const WorkForDB pass(cutOff, m_nLogKeep > 0 ? m_nLogKeep : -1);
    m_pWindowJobs->run(
        JobSpec{tr("自动清理"), QString(), false, 0},
        [pass, db = m_pDetectDB, cutOff, rollupFile = m_strRollupFile](JobContext &) {
            // Before, so that a pass cut short trusts none of the days, and
            // after, so that a statistics run counting meanwhile stores none.
            forgetCleanedDays(rollupFile, db->databasePath(), cutOff);
            const QString notice = pass.doWork(*db);
            forgetCleanedDays(rollupFile, db->databasePath(), cutOff);
            return notice;
        },
        [this](const QString &notice) { handleResults(notice); });
}

void zrReport::handleResults(QString str)
{
    if (!str.isEmpty()) {
        if (m_pCleanupTimer)
            m_pCleanupTimer->setInterval(RetryIntervalMs);
        statusBar()->showMessage(str);
        return;
    }
    statusBar()->showMessage(tr("系统自动进行清理完成"));
}
