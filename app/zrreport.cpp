// zrReport: construction, navigation and shutdown.
#include "app/zrreport.h"

#include "app/alarmnotice.h"
#include "resources/appicons.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "settings/viewersettings.h"
#include "stats/statisticspage.h"
#include "ui_zrreport.h"

#include <QCloseEvent>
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
    setUpPages(settings.rollupFile());
    startWindowJobs();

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

void zrReport::setUpPages(const QString &rollupFile)
{
    setUpProductionPage();
    setUpStatisticsPage(rollupFile);
    setUpLogPage();
    productionPage()->setName(pageName(productionPage()));
    statisticsPage()->setName(pageName(statisticsPage()));
}

void zrReport::setUpProductionPage()
{
    ProductionPage::Controls controls;
    controls.period = {ui->label_Time1_History, ui->label_Time2_History,
                       ui->pushButton_Set1_History, ui->pushButton_Set2_History, ui->comboBox_Banci};
    controls.query = ui->pushButton_Checkdata;
    controls.exportButton = ui->pushButton_SaveHistory;
    controls.model = ui->comboBox_Model;
    controls.count = ui->label_Number;
    controls.title = ui->label_Tab2_Title;
    controls.view = ui->tableView_checkShengchang;
    controls.picture = ui->CheckDlg_label_Pic;
    controls.shown = ui->showNum_Label_Checkdata;
    controls.pageSize = ui->LineNumber_checkShengchang;
    controls.first = ui->First_checkShengchang;
    controls.previous = ui->Prev_checkShengchang;
    controls.next = ui->Next_checkShengchang;
    controls.last = ui->Last_checkShengchang;
    controls.pageNumber = ui->PageNumber_checkShengchang;
    controls.indicator = ui->showPage_Label_Checkdata;
    controls.goToTime = ui->dateTimeEdit_GoTo;
    controls.goToTimeButton = ui->GoTo_checkShengchang;
    controls.newestFirst = ui->checkBox_NewestFirst;
    controls.live = ui->checkBox_Live_History;
    controls.startCaption = ui->label_18;
    controls.endCaption = ui->label_17;
    productionPage()->setUp(controls, m_pDetectDB, m_pJobs, [this] { return checkDatabaseFile(); });
    connect(productionPage(), &ProductionPage::promptRequested, this, &zrReport::showNotice);
}

void zrReport::setUpStatisticsPage(const QString &rollupFile)
{
    StatisticsPage::Controls controls;
    controls.period = {ui->label_Time1_Count, ui->label_Time2_Count, ui->pushButton_Set1_Count,
                       ui->pushButton_Set2_Count, ui->comboBox_Banci_Calculate};
    controls.query = ui->pushButton_Checkdata_Calculate;
    controls.exportCsv = ui->pushButton_SaveCalculate;
    controls.exportReport = ui->pushButton_SaveReport;
    controls.charts = ui->widget_Charts;
    controls.reportArea = ui->scrollArea;
    controls.startCaption = ui->label_22;
    controls.endCaption = ui->label_20;
    statisticsPage()->setUp(controls, m_pDetectDB, m_pJobs, [this] { return checkDatabaseFile(); },
                            rollupFile);
    connect(statisticsPage(), &StatisticsPage::promptRequested, this, &zrReport::showNotice);
    connect(statisticsPage(), &StatisticsPage::statusNote, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
}

void zrReport::setUpLogPage()
{
    LogPage::Controls controls;
    controls.period = {ui->label_Time1_warning, ui->label_Time2_warning,
                       ui->pushButton_Set1_Warning, ui->pushButton_Set2_Warning, nullptr};
    controls.query = ui->pushButton_Wandring;
    controls.exportButton = ui->pushButton_SaveWaring;
    controls.kind = ui->comboBox_Wandring_Log;
    controls.title = ui->label_Tab3_Title;
    controls.view = ui->tableView_TWarning;
    controls.shown = ui->showNum_Label_Checkdata_2;
    controls.pageSize = ui->LineNumber_log;
    controls.first = ui->First_checklog;
    controls.previous = ui->Prev_checklog;
    controls.next = ui->Next_checklog;
    controls.last = ui->Last_checklog;
    controls.indicator = ui->showPage_Label_Checkdata_2;
    controls.live = ui->checkBox_Live_Warning;
    controls.search = ui->lineEdit_LogSearch;
    controls.startCaption = ui->label_12;
    controls.endCaption = ui->label_13;
    logPage()->setUp(controls, m_pDetectDB, m_pJobs, [this] { return checkDatabaseFile(); });
    connect(logPage(), &LogPage::promptRequested, this, &zrReport::showNotice);
    auto *alarms = new AlarmNotice(statusBar());
    connect(logPage(), &LogPage::alarmNoticed, alarms, &AlarmNotice::show);
    // The badge opens the log page on the alarms acknowledged.
    connect(alarms, &AlarmNotice::acknowledged, this, [this](const QDateTime &since) {
        ui->check_listWidget->setCurrentRow(ui->stackedWidget->indexOf(logPage()));
        logPage()->showAlarmsSince(since);
    });
}

void zrReport::startWindowJobs()
{
    m_pWindowJobs = new JobThread(m_pDetectDB, m_pJobs, QStringLiteral("window"), this);
}

// The pages connect their own buttons, boxes and tables; the window wires
// its navigation.
void zrReport::initConnections()
{
    fitNavigation();
    connect(ui->check_listWidget, &QListWidget::currentRowChanged, this,
            &zrReport::onSetCurrentIndex);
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
    productionPage()->showPeriod(now, now);
    statisticsPage()->showPeriod(now, now);
    logPage()->showPeriod(QDateTime(now.date(), QTime(0, 0)), now);

    // Until the shifts are read the boxes hold the whole day, which sets
    // both periods.
    productionPage()->setShifts(ShiftMap());
    statisticsPage()->setShifts(ShiftMap());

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
    ui->stackedWidget->setCurrentIndex(nIndex);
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
