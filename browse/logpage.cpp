#include "browse/logpage.h"

#include "browse/latestrows.h"
#include "browse/livefollow.h"
#include "browse/pagetitle.h"
#include "browse/pagingbar.h"
#include "browse/recordcount.h"
#include "db/conditionselection.h"
#include "browse/periodcaptions.h"
#include "browse/reservedwidth.h"
#include "browse/rownumbers.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "db/timetext.h"
#include "export/recordexport.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

const QString StartBound = QStringLiteral("time1");
const QString EndBound = QStringLiteral("time2");
const QString ClassKey = QStringLiteral("logType");
// The `class` of alarm records.
constexpr int AlarmClass = 1;

QVariantMap logCondition(int logClass, const QString &start, const QString &end)
{
    return {{StartBound, start},
            {EndBound, end},
            {ClassKey, logClass},
            {QStringLiteral("Type"), 3}};
}

} // namespace

LogPage::LogPage(QWidget *parent)
    : QWidget(parent)
{
}

LogPage::~LogPage() = default;

void LogPage::setUp(DataBaseSql *db, JobRunner *jobs)
{
    m_pDB = db;
    bindChildren();
    m_pLogModel = new QStandardItemModel(this);
    m_pPaging = new PagingBar(findChild<QLineEdit *>(QStringLiteral("LineNumber_log")),
                              findChild<QPushButton *>(QStringLiteral("Prev_checklog")),
                              findChild<QPushButton *>(QStringLiteral("Next_checklog")),
                              findChild<QLabel *>(QStringLiteral("showPage_Label_Checkdata_2")),
                              this);
    connect(m_pPaging, &PagingBar::pageRequested, this, &LogPage::requestLogPage);
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("log page"), this);
    m_pPages = new LatestRows(m_pJobThread, tr("翻页"), this);
    connect(m_pPages, &LatestRows::rowsReady, this, &LogPage::onUpdateTableViewShowlog);
    connect(m_pPages, &LatestRows::failed, this, [this](const QString &reason) {
        m_pPaging->backToShownPage();
        onReadFailed(reason);
    });
    m_pExport = new RecordExport(db, jobs, this);
    connect(m_pExport, &RecordExport::promptRequested, this, &LogPage::promptRequested);
    setUpLive();
    PeriodCaptions::align(findChild<QLabel *>(QStringLiteral("label_12")),
                          findChild<QLabel *>(QStringLiteral("label_13")));
    m_pKindBox->clear();
    m_pKindBox->addItems({tr("报警记录查询"), tr("运行状态查询"), tr("使用记录查询")});
    ReservedWidth::reserve(m_pShown, tr("共显示%1条记录").arg(PagingBar::LargestPageSize));
    m_pShown->setText(tr("共显示%1条记录").arg(0));
}

void LogPage::bindChildren()
{
    m_pStart = findChild<QLabel *>(QStringLiteral("label_Time1_warning"));
    m_pEnd = findChild<QLabel *>(QStringLiteral("label_Time2_warning"));
    m_pKindBox = findChild<QComboBox *>(QStringLiteral("comboBox_Wandring_Log"));
    m_pTitle = findChild<QLabel *>(QStringLiteral("label_Tab3_Title"));
    m_pView = findChild<QTableView *>(QStringLiteral("tableView_TWarning"));
    m_pShown = findChild<QLabel *>(QStringLiteral("showNum_Label_Checkdata_2"));
}

// New records of the result shown come in while the live box is ticked, and
// new alarms are told whatever kind is shown; a step to another page or
// another kind ends following.
void LogPage::setUpLive()
{
    m_pLive = new LiveFollow(findChild<QCheckBox *>(QStringLiteral("checkBox_Live_Warning")),
                             m_pPaging, LiveFollow::Newest::FirstPage, m_pJobThread, this);
    m_pLive->setPageBusy([this] { return m_pPages->isRunning(); });
    m_pLive->noticeRows(logCondition(AlarmClass, QString(), QString()), QStringLiteral("message"));
    connect(m_pLive, &LiveFollow::rowsAdded, this, &LogPage::liveRefreshWanted);
    connect(m_pLive, &LiveFollow::noticed, this, &LogPage::alarmNoticed);
    connect(m_pLive, &LiveFollow::counted, this, &LogPage::showLiveCount);
    connect(m_pLive, &LiveFollow::failed, this, &LogPage::onReadFailed);
    for (const char *step : {"Prev_checklog", "Next_checklog"})
        connect(findChild<QPushButton *>(QLatin1String(step)), &QPushButton::clicked, m_pLive,
                &LiveFollow::stop);
    connect(m_pKindBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pLive,
            &LiveFollow::stop);
}

void LogPage::refreshLive(const QString &start, const QString &end)
{
    m_pLive->recount(logCondition(m_LogCondition.value(ClassKey).toInt(), start, end));
}

void LogPage::stopLive()
{
    m_pLive->stop();
}

void LogPage::setEndFollowsClock(bool follows)
{
    m_pLive->setEndFollowsClock(follows);
}

// Paging and the export keep to the period counted.
void LogPage::showLiveCount(int count, const QVariantMap &condition)
{
    m_LogCondition = condition;
    m_pLive->showCount(count);
    showTitle(condition.value(StartBound).toString(), condition.value(EndBound).toString(), count);
}

void LogPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pStart->setText(TimeText::of(start));
    m_pEnd->setText(TimeText::of(end));
}

QString LogPage::periodStart() const
{
    return m_pStart->text();
}

QString LogPage::periodEnd() const
{
    return m_pEnd->text();
}

int LogPage::logClass() const
{
    const QString kind = m_pKindBox->currentText();
    if (kind == tr("使用记录查询"))
        return 5;
    if (kind == tr("报警记录查询"))
        return 1;
    if (kind == tr("运行状态查询"))
        return 4;
    return 0;
}

void LogPage::startLogQuery(int logType, QString start, QString end)
{
    m_TitleShown = PageTitle::save(m_pTitle);
    PageTitle::show(m_pTitle, tr("起始时间:%1 到 结束时间:%2 的历史记录").arg(start, end), false);
    const QVariantMap condition = logCondition(logType, start, end);
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    // A new query makes every page step still under way stale.
    m_pPages->dropPending();
    m_nCounted = 0;

    m_pCountJob = m_pJobThread->run(
        JobSpec{tr("记录查询"), tr("正在查询记录，请稍等"), true, 0},
        RecordCount(ConditionSelection::of(counting)),
        [this](int count) { onResultCountlog(count); },
        [this](const QString &reason) { m_strCountFailure = reason; });
    // A cancelled or failed query shows nothing: the result before it stays,
    // and a failure is told, never shown as an empty result.
    connect(m_pCountJob, &Job::ended, this, [=](Job::Outcome outcome) {
        if (outcome == Job::Outcome::Done) {
            showResult(condition, start, end);
            return;
        }
        PageTitle::restore(m_pTitle, m_TitleShown);
        if (outcome == Job::Outcome::Failed)
            onReadFailed(m_strCountFailure);
    });
}

void LogPage::onResultCountlog(int nCount)
{
    m_nCounted = nCount;
}

// Paging and the export keep to the kind and period of the query shown.
void LogPage::showResult(const QVariantMap &condition, const QString &start, const QString &end)
{
    m_LogCondition = condition;
    m_pPaging->startResult(m_nCounted);
    requestLogPage(0, m_pPaging->pageSize());
    showTitle(start, end, m_nCounted);
    m_pLive->follow(condition);
}

void LogPage::showTitle(const QString &start, const QString &end, int count)
{
    PageTitle::show(m_pTitle, tr("从%1 到 %2 的记录 共%3条").arg(start, end, QString::number(count)),
                    true);
}

void LogPage::turnPage(const QString &buttonName)
{
    m_pPaging->turnBy(buttonName);
}

void LogPage::requestLogPage(int offset, int size)
{
    m_pPages->request(DataBaseSql::pageSql(m_pDB->buildQuerySql(m_LogCondition), size, offset));
}

void LogPage::onUpdateTableViewShowlog(QSqlQuery sql)
{
    fillLogTable(sql, m_pPaging->offset() + 1);
    m_pPaging->pageShown();
}

void LogPage::onReadFailed(const QString &reason)
{
    emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
}

void LogPage::fillLogTable(QSqlQuery sql, int firstNumber)
{
    if (m_pView->model() != m_pLogModel) {
        m_pView->setModel(m_pLogModel);
        m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_pView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    m_pLogModel->clear();
    m_pLogModel->setHorizontalHeaderLabels({tr("时间"), tr("信息")});
    // The time takes what it needs; the message gets the rest of the width.
    m_pView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    while (sql.next()) {
        m_pLogModel->appendRow({new QStandardItem(sql.value(QStringLiteral("time")).toString()),
                                new QStandardItem(sql.value(QStringLiteral("message")).toString())});
    }
    RowNumbers::number(m_pLogModel, firstNumber);
    m_pShown->setText(tr("共显示%1条记录").arg(m_pLogModel->rowCount()));
}

void LogPage::exportLog()
{
    if (m_pLogModel->rowCount() == 0) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    m_pExport->start(RecordExport::Log, QStringLiteral("WarnMessage_%1.csv"), m_pTitle->text(),
                     m_LogCondition, m_pPaging->count());
}
