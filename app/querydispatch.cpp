// zrReport: the seven query and export buttons, the shift selection, and the
// queries the long-lived workers run.
#include "app/zrreport.h"

#include "browse/checkdata.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "stats/countdata.h"
#include "stats/statisticspage.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// A notice in the status bar stands this long.
constexpr int NoticeMs = 5000;

} // namespace

bool zrReport::databaseReady()
{
    switch (m_pDetectDB->checkFile()) {
    case DataBaseSql::FileState::Same:
        return true;
    case DataBaseSql::FileState::Replaced:
        statusBar()->showMessage(tr("数据库文件已更换，已重新打开"), NoticeMs);
        return true;
    case DataBaseSql::FileState::Missing:
        break;
    }
    showPrompt(QMessageBox::Warning, tr("提示"),
               tr("找不到数据库文件：%1").arg(m_pDetectDB->databasePath()), 0);
    return false;
}

void zrReport::onCheckButton()
{
    if (!databaseReady())
        return;
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("pushButton_Checkdata"))
        queryHistory();
    else if (name == QLatin1String("pushButton_SaveHistory"))
        productionPage()->exportHistory();
    else if (name == QLatin1String("pushButton_Wandring"))
        queryLog();
    else if (name == QLatin1String("pushButton_SaveWaring"))
        logPage()->exportLog();
    else if (name == QLatin1String("pushButton_Checkdata_Calculate"))
        queryCount();
    else if (name == QLatin1String("pushButton_SaveCalculate"))
        statisticsPage()->exportCount();
    else if (name == QLatin1String("pushButton_SaveReport"))
        statisticsPage()->exportReport();
}

bool zrReport::claimQuery(bool &busy, bool running)
{
    if (busy || running) {
        showPrompt(QMessageBox::Information, tr("提示"), tr("正在查询数据，请稍后"), 0);
        return false;
    }
    busy = true;
    return true;
}

bool zrReport::checkPeriod(const QDateTime &start, const QDateTime &end, const QString &shift,
                           const QString &shiftDateMessage)
{
    if (start.date() <= end.date())
        return true;
    QString message = tr("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询");
    const auto found = m_ShiftMap.constFind(shift);
    if (found != m_ShiftMap.constEnd()) {
        message = found->startTime > found->endTime
            ? tr("您选择的班次时间是隔夜的，请您重新选择一下当前查询的日期，再查询")
            : shiftDateMessage;
    }
    showPrompt(QMessageBox::Information, tr("提示"), message, 0);
    return false;
}

void zrReport::queryHistory()
{
    ProductionPage *page = productionPage();
    if (!claimQuery(m_bHistoryBusy, page->isQueryRunning()))
        return;
    const auto release = qScopeGuard([this] { m_bHistoryBusy = false; });
    if (!checkPeriod(m_HistoryStart, m_HistoryEnd, page->shift(),
                     tr("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    startHistoryQuery(page->periodStart(), page->periodEnd(), page->historyModel());
    QApplication::restoreOverrideCursor();
}

void zrReport::startHistoryQuery(QString start, QString end, QString model)
{
    CheckData *worker = m_pCheckData;
    // The worker is idle: the page's query before this one has ended.
    worker->resetStop();
    Job *job = m_pJobs->track(tr("数据查询"), tr("正在查询数据"), [worker] { worker->cancel(); });
    emit operateHistory(productionPage()->startQuery(start, end, model, job));
}

// The page's rows come decoded in the map; the query holds them as read.
void zrReport::handleResultsHistory(QVariantMap Mapstr, QSqlQuery)
{
    productionPage()->showQueryResult(Mapstr);
}

void zrReport::queryLog()
{
    LogPage *page = logPage();
    if (!claimQuery(m_bLogBusy, page->isQueryRunning()))
        return;
    const auto release = qScopeGuard([this] { m_bLogBusy = false; });
    followClockWithLogEnd();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    page->startLogQuery(page->logClass(), page->periodStart(), page->periodEnd());
    QApplication::restoreOverrideCursor();
}

// An end bound the operator has not set is the moment of the query, so
// alarms written since start-up show without setting the end again.
void zrReport::followClockWithLogEnd()
{
    if (!m_bLogEndFollowsClock)
        return;
    m_LogEnd = QDateTime::currentDateTime();
    logPage()->showPeriod(m_LogStart, m_LogEnd);
}

void zrReport::refreshLiveLog()
{
    followClockWithLogEnd();
    logPage()->refreshLive(logPage()->periodStart(), logPage()->periodEnd());
}

void zrReport::queryCount()
{
    StatisticsPage *page = statisticsPage();
    if (!claimQuery(m_bCountBusy, page->isCounting()))
        return;
    const auto release = qScopeGuard([this] { m_bCountBusy = false; });
    if (!checkPeriod(m_CountStart, m_CountEnd, page->shift(),
                     tr("您选择的日期不合理，请您重新起始日期，再查询")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    startCountQuery(page->periodStart(), page->periodEnd());
    QApplication::restoreOverrideCursor();
}

void zrReport::startCountQuery(QString time1, QString time2)
{
    CountData *worker = m_pCountData;
    // The worker is idle: the statistics run before this one has ended.
    worker->resetStop();
    Job *job = m_pJobs->track(tr("数据统计"), tr("正在查询数据"), [worker] { worker->cancel(); });
    emit operateCount(statisticsPage()->startCountQuery(time1, time2, job));
}

void zrReport::handleResultsCount(const QString &result, const QMap<QString, int> &counts)
{
    statisticsPage()->showCounts(result, counts);
}

void zrReport::onHistoryButton()
{
    if (!databaseReady())
        return;
    productionPage()->turnPage(sender() ? sender()->objectName() : QString());
}

void zrReport::onLogButton()
{
    if (!databaseReady())
        return;
    logPage()->turnPage(sender() ? sender()->objectName() : QString());
}

void zrReport::onTableViewClick(QModelIndex mIndex)
{
    if (sender() && sender()->objectName() == QLatin1String("tableView_checkShengchang")
        && databaseReady())
        productionPage()->lookUpPicture(mIndex.row());
}

void zrReport::SlotCombox(int)
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("comboBox_Banci_Calculate"))
        applyShift(statisticsPage()->shift(), m_CountStart, m_CountEnd);
    else if (name == QLatin1String("comboBox_Banci"))
        applyShift(productionPage()->shift(), m_HistoryStart, m_HistoryEnd);
    else
        return;
    showPeriods();
}

void zrReport::applyShift(const QString &shift, QDateTime &start, QDateTime &end) const
{
    const auto found = m_ShiftMap.constFind(shift);
    if (found != m_ShiftMap.constEnd()) {
        // A shift that does not start before it ends began the day before.
        const int daysBefore = found->startTime < found->endTime ? 0 : 1;
        start.setDate(end.date().addDays(-daysBefore));
        start.setTime(found->startTime);
        end.setTime(found->endTime);
    } else if (shift == tr("全天")) {
        if (start.date() > end.date())
            start.setDate(end.date());
        start.setTime(m_DayStart);
        end.setTime(m_DayEnd);
    }
}
