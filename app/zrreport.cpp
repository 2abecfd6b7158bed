// zrReport: construction, navigation and shutdown.
#include "app/zrreport.h"

#include "app/alarmnotice.h"
#include "app/appicons.h"
#include "browse/checkdata.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "stats/countdata.h"
#include "settings/viewersettings.h"
#include "stats/statisticspage.h"
#include "ui_zrreport.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>

namespace {

// A cancel is told in the status bar this long.
constexpr int CancelNoticeMs = 5000;

// Room left and right of the widest navigation entry, and each entry's height.
constexpr int NavigationPadding = 12;
constexpr int NavigationItemHeight = 45;

} // namespace

zrReport::zrReport(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::zrReportClass)
{
    const ViewerSettings settings;
    applyLanguage(settings.language());
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    ui->setupUi(this);
    initConnections();

    const QStringList models = openDatabases(settings);

    m_pJobs = new JobRunner(m_pDetectDB, this);
    connect(m_pJobs, &JobRunner::jobStarted, this, &zrReport::onJobStarted);
    connect(m_pJobs, &JobRunner::jobEnded, this, &zrReport::onJobEnded);
    setUpPages();

    m_DayStart = QTime(0, 0, 0);
    m_DayEnd = QTime(23, 59, 59);

    startWorkers(settings.rollupFile());

    m_WaitingDlg.setWindowModality(Qt::ApplicationModal);
    m_WaitingDlg.setWindowIcon(AppIcons::dialog());
    m_WaitingDlg.watchDatabase(m_pDetectDB);
    initView();
    setModelList(models);
    setWindowTitle(tr("数据记录查看"));
    setWindowIcon(AppIcons::window());
    fitScreen();
    showSettingsNotes(settings);
    scheduleCleanup(settings);
    startStartupWork(settings);
}

// On a screen smaller than the form the window starts as large as the
// screen allows; its layout fits down to 1024 x 600.
void zrReport::fitScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size()));
}

QString zrReport::pageName(QWidget *page) const
{
    return ui->check_listWidget->item(ui->stackedWidget->indexOf(page))->text();
}

void zrReport::setUpPages()
{
    productionPage()->setUp(m_pDetectDB, m_pJobs);
    logPage()->setUp(m_pDetectDB, m_pJobs);
    statisticsPage()->setUp(m_pDetectDB, m_pJobs);
    productionPage()->setName(pageName(productionPage()));
    statisticsPage()->setName(pageName(statisticsPage()));
    connect(productionPage(), &ProductionPage::promptRequested, this, &zrReport::showNotice);
    connect(logPage(), &LogPage::promptRequested, this, &zrReport::showNotice);
    connect(statisticsPage(), &StatisticsPage::promptRequested, this, &zrReport::showNotice);
    logPage()->setEndFollowsClock(m_bLogEndFollowsClock);
    connect(logPage(), &LogPage::liveRefreshWanted, this, &zrReport::refreshLiveLog);
    connect(logPage(), &LogPage::alarmNoticed, new AlarmNotice(statusBar()), &AlarmNotice::show);
}

void zrReport::startWorkers(const QString &rollupFile)
{
    m_pCleanup = new JobThread(m_pDetectDB, m_pJobs, QStringLiteral("clean-up"), this);

    m_pCountData = new CountData;
    m_pCountData->moveToThread(&m_WorkThreadCount);
    m_pCountData->m_pDB = m_pDetectDB;
    m_pCountData->setRollupFile(rollupFile);
    connect(&m_WorkThreadCount, &QThread::finished, m_pCountData, &QObject::deleteLater);
    connect(this, &zrReport::operateCount, m_pCountData, &CountData::doWork);
    connect(m_pCountData, &CountData::resultReady, this, &zrReport::handleResultsCount);
    connect(m_pCountData, SIGNAL(sgShowMsg(QString)), this, SLOT(onShowMessage(QString)));
    connect(m_pCountData, &CountData::sgShowProgress, this, &zrReport::onProgressForTsk);
    connect(m_pCountData, &CountData::failed, statisticsPage(), &StatisticsPage::countFailed);
    connect(m_pCountData, &CountData::countsReady, statisticsPage(), &StatisticsPage::takeCounts);
    connect(m_pCountData, &CountData::countProgress, statisticsPage(),
            &StatisticsPage::showCountProgress);
    connect(m_pCountData, &CountData::statusNote, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    m_WorkThreadCount.start();
    m_pJobs->addWorkerThread(&m_WorkThreadCount, QStringLiteral("m_WorkThreadCount"));
    qDebug() << "start thread m_WorkThreadCount";

    m_pCheckData = new CheckData;
    m_pCheckData->moveToThread(&m_WorkThreadCheckHistory);
    m_pCheckData->m_pDB = m_pDetectDB;
    connect(&m_WorkThreadCheckHistory, &QThread::finished, m_pCheckData, &QObject::deleteLater);
    connect(this, &zrReport::operateHistory, m_pCheckData, &CheckData::doWork);
    connect(m_pCheckData, &CheckData::resultReady, this, &zrReport::handleResultsHistory);
    connect(m_pCheckData, &CheckData::sgShowProgress, this, &zrReport::onProgressForTsk);
    m_WorkThreadCheckHistory.start();
    m_pJobs->addWorkerThread(&m_WorkThreadCheckHistory, QStringLiteral("m_WorkThreadCheckHistory"));
    qDebug() << "start thread m_WorkThreadCheckHistory";
}

// The pages' buttons, boxes and table reach the window's slots through the
// form's own connections; here the window wires its navigation.
void zrReport::initConnections()
{
    connect(this, SIGNAL(sgSetCurrentIndex(int)), ui->stackedWidget, SLOT(setCurrentIndex(int)));
    fitNavigation();
    connect(ui->check_listWidget, SIGNAL(currentRowChanged(int)), this, SLOT(onSetCurrentIndex(int)));
}

// The navigation list takes the width of its widest entry in the interface's
// language, so that every entry shows whole and the list never scrolls
// sideways.
void zrReport::fitNavigation()
{
    QListWidget *list = ui->check_listWidget;
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        widest = qMax(widest, QFontMetrics(item->font()).horizontalAdvance(item->text()));
    }
    const int itemWidth = widest + 2 * NavigationPadding;
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSizeHint(QSize(itemWidth, NavigationItemHeight));
    list->setFixedWidth(itemWidth + 2 * (list->spacing() + list->frameWidth()));
}

void zrReport::initView()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_HistoryStart = m_HistoryEnd = now;
    m_CountStart = m_CountEnd = now;
    m_LogEnd = now;
    m_LogStart = QDateTime(now.date(), m_DayStart);
    showPeriods();

    // Filling the shift boxes chooses the whole day, which sets both periods.
    productionPage()->setShifts(m_ShiftMap.keys());
    statisticsPage()->setShifts(m_ShiftMap.keys());

    ui->label_Title->setText(tr("生产数据查询"));
    ui->stackedWidget->setCurrentIndex(0);
}

void zrReport::setModelList(QStringList names)
{
    productionPage()->setModelList(names);
}

ProductionPage *zrReport::productionPage() const
{
    return ui->page_2;
}

StatisticsPage *zrReport::statisticsPage() const
{
    return ui->page_3;
}

LogPage *zrReport::logPage() const
{
    return ui->page;
}

void zrReport::onSetCurrentIndex(int nIndex)
{
    if (const QListWidgetItem *item = ui->check_listWidget->item(nIndex))
        ui->label_Title->setText(item->text());
    emit sgSetCurrentIndex(nIndex);
}

void zrReport::onShowMessage(QString)
{
}

void zrReport::onJobStarted(Job *job)
{
    if (job->isWaited())
        m_WaitingDlg.follow(job);
}

void zrReport::onJobEnded(Job *job, Job::Outcome outcome)
{
    if (!job->isWaited())
        return;
    if (outcome == Job::Outcome::Cancelled)
        statusBar()->showMessage(tr("%1已取消").arg(job->name()), CancelNoticeMs);
    emit sgFinish();
}

void zrReport::closeEvent(QCloseEvent *event)
{
    if (m_pJobs->hasWaitedJobs()
        && !showPrompt(QMessageBox::Question, tr("提示"), tr("有任务正在进行，取消它并关闭窗口吗？"), 1)) {
        event->ignore();
        return;
    }
    m_pJobs->cancelAllAndWait();
    event->accept();
}

zrReport::~zrReport()
{
    m_pJobs->stopThreads();
    delete ui;
}
