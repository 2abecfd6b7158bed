// zrReport: construction, navigation and shutdown.
#include "app/zrreport.h"

#include "app/alarmnotice.h"
#include "app/pageshortcuts.h"
#include "app/rememberedchoice.h"
#include "resources/appicons.h"
#include "browse/logpage.h"
#include "browse/periodpresetbox.h"
#include "browse/siblinglayout.h"
#include "browse/productionpage.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "quality/qualitypage.h"
#include "quality/qualityreportpage.h"
#include "settings/viewersettings.h"
#include "stats/statisticspage.h"
#include "ui_zrreport.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {

// A cancel is told in the status bar this long.
constexpr int CancelNoticeMs = 5000;

// The settings groups each page's choices are remembered in.
const QString ProductionChoices = QStringLiteral("production");
const QString StatisticsChoices = QStringLiteral("statistics");
// Names the group for the log page's period controls as well as for the kind and page size kept in
// rememberChoices().
const QString LogChoices = QStringLiteral("log");

// Every button shows clearly when it has the focus, whatever its colour.
const QString FocusMark = QStringLiteral(
    "QPushButton:focus { border: 3px solid rgb(0, 60, 200); padding: 2px; }");

// Room left and right of the widest navigation entry, and each entry's height.
constexpr int NavigationPadding = 12;
constexpr int NavigationItemHeight = 45;

} // namespace

// The order of the steps matters. The language is applied before setupUi() so that the form's
// texts come out translated, the databases are opened before the job runner and the pages receive
// recordDatabase(), and the start-up reading begins last, when the pages that show its results are
// set up.
zrReport::zrReport(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::zrReportClass)
{
    const ViewerSettings settings;
    applyLanguage(settings.language());
    // Registered by name so that a queued connection can carry a QSqlQuery argument.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    ui->setupUi(this);
    // Comes after setupUi(), which creates the widgets used here, and before initView() selects
    // the first row, so that onSetCurrentIndex() hears of that change.
    initConnections();

    // The models are held back until setModelList() further down, because that needs
    // m_pQualityPage, which setUpPages() creates.
    const QStringList models = openDatabases(settings);

    m_pJobs = new JobRunner(recordDatabase(), this);
    // Connected before the pages get the runner, so that a waited job they start finds the dialog
    // ready to follow it.
    connect(m_pJobs, &JobRunner::jobStarted, this, &zrReport::onJobStarted);
    connect(m_pJobs, &JobRunner::jobEnded, this, &zrReport::onJobEnded);
    setUpPages(settings.rollupFile(), settings.toleranceFile());
    // Must follow setUpPages(): the keys are bound to the print button and the quality page, which
    // are both created there.
    setUpKeyboard();
    startWindowJobs();

    m_WaitingDlg.setWindowModality(Qt::ApplicationModal);
    m_WaitingDlg.setWindowIcon(AppIcons::dialog());
    // With a null m_pDetectDB the dialog simply never shows its line about the lock.
    m_WaitingDlg.watchDatabase(m_pDetectDB);
    initView();
    setModelList(models);
    // Runs after setModelList(), when the model box holds the entries that a remembered text can
    // match.
    rememberChoices();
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
    // Width and height are limited separately: a form of 1280 x 1000 on a screen with 1366 x 728
    // available starts at 1280 x 728.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size()));
}

// Finds the navigation entry by the page's index in the stack, so the rows of the list and the
// pages of the stack must keep the same order. The page must be in the stack: for another widget
// indexOf() gives -1, and there is no entry to read a name from.
QString zrReport::pageName(QWidget *page) const
{
    return ui->check_listWidget->item(ui->stackedWidget->indexOf(page))->text();
}

// The quality page comes after the statistics page because it adds its own report page to that
// one. Both report pages draw on the same rollup file name, which is why it is passed to two of
// the steps.
void zrReport::setUpPages(const QString &rollupFile, const QString &toleranceFile)
{
    setUpProductionPage();
    setUpStatisticsPage(rollupFile);
    setUpLogPage();
    setUpQualityPage(toleranceFile, rollupFile);
    productionPage()->setName(pageName(productionPage()));
    statisticsPage()->setName(pageName(statisticsPage()));
}

void zrReport::setUpProductionPage()
{
    ProductionPage::Controls controls;
    // Filled by position: the two time labels, their two buttons, the combo box, a preset box
    // placed after it, and the settings group. The other pages fill theirs in the same order.
    controls.period = {ui->label_Time1_History, ui->label_Time2_History,
                       ui->pushButton_Set1_History, ui->pushButton_Set2_History, ui->comboBox_Banci,
                       PeriodPresetBox::placeAfter(ui->comboBox_Banci),
                       ProductionChoices};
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
    productionPage()->setUp(controls, recordDatabase(), m_pJobs, productionCheck());
    connect(productionPage(), &ProductionPage::promptRequested, this, &zrReport::showNotice);
}

void zrReport::setUpStatisticsPage(const QString &rollupFile)
{
    StatisticsPage::Controls controls;
    controls.period = {ui->label_Time1_Count, ui->label_Time2_Count, ui->pushButton_Set1_Count,
                       ui->pushButton_Set2_Count, ui->comboBox_Banci_Calculate,
                       PeriodPresetBox::placeAfter(ui->comboBox_Banci_Calculate),
                       StatisticsChoices};
    controls.query = ui->pushButton_Checkdata_Calculate;
    controls.exportCsv = ui->pushButton_SaveCalculate;
    controls.exportReport = ui->pushButton_SaveReport;
    // Creates the button while the controls are being filled, so that it exists before setUp()
    // receives it.
    controls.printReport = addPrintButton();
    controls.charts = ui->widget_Charts;
    controls.reportArea = ui->scrollArea;
    controls.startCaption = ui->label_22;
    controls.endCaption = ui->label_20;
    statisticsPage()->setUp(controls, recordDatabase(), m_pJobs, productionCheck(), rollupFile);
    connect(statisticsPage(), &StatisticsPage::promptRequested, this, &zrReport::showNotice);
    // No timeout is given, so the note stays until another message replaces it, unlike the notice
    // of a cancel.
    connect(statisticsPage(), &StatisticsPage::statusNote, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
}

// The report's print button stands beside its export, in the same colours.
QPushButton *zrReport::addPrintButton()
{
    auto *button = new QPushButton(tr("打印报告"));
    button->setObjectName(QStringLiteral("pushButton_PrintReport"));
    // The style is copied once: a later change to the export button's style sheet or size policy
    // does not reach this button.
    button->setStyleSheet(ui->pushButton_SaveReport->styleSheet());
    button->setSizePolicy(ui->pushButton_SaveReport->sizePolicy());
    SiblingLayout::insertAfter(ui->pushButton_SaveReport, button);
    // Kept for setUpKeyboard(), which names it as the statistics page's print button.
    m_pPrintReport = button;
    return button;
}

void zrReport::setUpLogPage()
{
    LogPage::Controls controls;
    // This page passes null in the fifth place, where the others give a combo box, so its preset
    // box is placed after the first button instead.
    controls.period = {ui->label_Time1_warning, ui->label_Time2_warning,
                       ui->pushButton_Set1_Warning, ui->pushButton_Set2_Warning, nullptr,
                       PeriodPresetBox::placeAfter(ui->pushButton_Set1_Warning),
                       LogChoices};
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
    controls.pageNumber = ui->PageNumber_log;
    controls.indicator = ui->showPage_Label_Checkdata_2;
    controls.live = ui->checkBox_Live_Warning;
    controls.search = ui->lineEdit_LogSearch;
    controls.startCaption = ui->label_12;
    controls.endCaption = ui->label_13;
    logPage()->setUp(controls, recordDatabase(), m_pJobs, productionCheck());
    connect(logPage(), &LogPage::promptRequested, this, &zrReport::showNotice);
    auto *alarms = new AlarmNotice(statusBar());
    connect(logPage(), &LogPage::alarmNoticed, alarms, &AlarmNotice::show);
    // The badge opens the log page on the alarms acknowledged.
    connect(alarms, &AlarmNotice::acknowledged, this, [this](const QDateTime &since) {
        // Changing the row switches the stack through onSetCurrentIndex(). If the log page already
        // shows, the row does not change and only the alarms are selected.
        ui->check_listWidget->setCurrentRow(ui->stackedWidget->indexOf(logPage()));
        logPage()->showAlarmsSince(since);
    });
}

// The whole flow works from the keyboard: Enter presses the focused button,
// the window's keys act on the page shown.
void zrReport::setUpKeyboard()
{
    auto *keys = new PageShortcuts(this, ui->check_listWidget);
    // Each page gives its query button, its export button, its print button or null, and the input
    // fields that belong to it.
    keys->addPage(productionPage(), {ui->pushButton_Checkdata, ui->pushButton_SaveHistory, nullptr,
                                     {ui->LineNumber_checkShengchang, ui->PageNumber_checkShengchang,
                                      ui->dateTimeEdit_GoTo}});
    keys->addPage(statisticsPage(), {ui->pushButton_Checkdata_Calculate, ui->pushButton_SaveCalculate,
                                     m_pPrintReport, {}});
    keys->addPage(logPage(), {ui->pushButton_Wandring, ui->pushButton_SaveWaring, nullptr,
                              {ui->LineNumber_log, ui->PageNumber_log}});
    keys->addPage(m_pQualityPage,
                  {m_pQualityPage->queryButton(), m_pQualityPage->exportButton(), nullptr, {}});
    // An auto-default QPushButton answers Enter as well as Space while it has the focus. The
    // search covers the buttons that exist now, at any depth, so one added to the window later
    // needs the same call.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    // Set on the window, the rule reaches its child buttons by cascading; where a button's own
    // style sheet also sets the border for that state, the button's own value wins.
    setStyleSheet(FocusMark);
}

// The fourth entry of the navigation, styled as the form's entries are; a
// subgroup's records open on the production page.
void zrReport::setUpQualityPage(const QString &toleranceFile, const QString &rollupFile)
{
    m_pQualityPage = new QualityPage(ui->stackedWidget);
    // The page goes to the end of the stack and its entry to the end of the list, so both get the
    // same index. pageName() and onSetCurrentIndex() depend on that match.
    ui->stackedWidget->addWidget(m_pQualityPage);
    QListWidget *list = ui->check_listWidget;
    // The clone carries over the last entry's font, alignment and other item data. It belongs to
    // no list until addItem() takes ownership of it.
    QListWidgetItem *entry = list->item(list->count() - 1)->clone();
    entry->setText(tr("质量分析"));
    list->addItem(entry);
    // initConnections() measured the list before this entry existed, so the width is worked out
    // again with it.
    fitNavigation();
    m_pQualityPage->setUp(recordDatabase(), m_pJobs, productionCheck(), toleranceFile,
                          rollupFile);
    connect(m_pQualityPage, &QualityPage::promptRequested, this, &zrReport::showNotice);
    // The report page is given as a function, so reportPage() is called when the statistics page
    // asks for it, while the layout size is fixed now.
    statisticsPage()->addReportPage([this] { return m_pQualityPage->reportPage(); },
                                    QualityReportPage::layoutSize());
    connect(m_pQualityPage, &QualityPage::recordsRequested, this,
            [this](const RecordSelection &selection, const QString &shiftName,
                   const std::optional<QString> &line) {
                // The production page is brought to the front first, with the navigation and the
                // title following, and then told which records to show.
                ui->check_listWidget->setCurrentRow(ui->stackedWidget->indexOf(productionPage()));
                productionPage()->showRecords(selection, shiftName, line);
            });
}

void zrReport::startWindowJobs()
{
    // Needs the database and m_pJobs, so it is called only after both have been set up.
    m_pWindowJobs = new JobThread(recordDatabase(), m_pJobs, QStringLiteral("window"), this);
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
    // An empty list leaves this at 0, and the width then comes from the padding and the borders
    // alone.
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        // Each text is measured in its entry's own font, which may differ from the font of the
        // list.
        widest = qMax(widest, QFontMetrics(item->font()).horizontalAdvance(item->text()));
    }
    // With a widest text of 80 pixels each entry becomes 80 + 2 x 12 = 104 pixels wide.
    const int itemWidth = widest + 2 * NavigationPadding;
    // A second pass, because the common width is known only after every entry has been measured.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSizeHint(QSize(itemWidth, NavigationItemHeight));
    // Spacing and frame take room on both sides: entries of 104 pixels with a spacing of 2 and a
    // frame of 1 need 104 + 2 x 3 = 110.
    list->setFixedWidth(itemWidth + 2 * (list->spacing() + list->frameWidth()));
}

void zrReport::initView()
{
    // The clock is read once, so that the periods of all four pages end at the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    productionPage()->showPeriod(now, now);
    statisticsPage()->showPeriod(now, now);
    // From midnight to now: a window opened at 14:30 starts these two pages with 00:00 to 14:30 of
    // today.
    m_pQualityPage->showPeriod(QDateTime(now.date(), QTime(0, 0)), now);
    logPage()->showPeriod(QDateTime(now.date(), QTime(0, 0)), now);

    // Until the shifts are read the boxes hold the whole day, which sets
    // both periods.
    productionPage()->setShifts(ShiftMap());
    // An empty map stands for shifts that are not known yet; the start-up reading delivers the
    // real ones later.
    statisticsPage()->setShifts(ShiftMap());
    logPage()->setShifts(ShiftMap());
    m_pQualityPage->setShifts(ShiftMap());

    // The navigation marks the page shown, which the window's keys act on.
    ui->check_listWidget->setCurrentRow(0);
}

// The model, the kind of log and the page sizes chosen are offered again at
// the next start; an entry is kept by its text, in the interface's language.
void zrReport::rememberChoices()
{
    // The same key is used in two groups, so the production and log pages keep separate page
    // sizes.
    const QString pageSize = QStringLiteral("pageSize");
    RememberedChoice::keep(ui->comboBox_Model, ProductionChoices, QStringLiteral("model"));
    RememberedChoice::keep(ui->LineNumber_checkShengchang, ProductionChoices, pageSize);
    RememberedChoice::keep(ui->comboBox_Wandring_Log, LogChoices, QStringLiteral("kind"));
    RememberedChoice::keep(ui->LineNumber_log, LogChoices, pageSize);
}

void zrReport::setModelList(QStringList names)
{
    productionPage()->setModelList(names);
    m_pQualityPage->setModelList(names);
}

// This and the two accessors below tie the form's page names to what the pages do; the setup code
// above goes through them instead of using those names.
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
    // A row without an entry, such as -1 when nothing is selected, leaves the title as it is.
    if (const QListWidgetItem *item = ui->check_listWidget->item(nIndex))
        ui->label_Title->setText(item->text());
    ui->stackedWidget->setCurrentIndex(nIndex);
}

void zrReport::onJobStarted(Job *job)
{
    // A job that is not waited for runs without the dialog, so the window stays usable meanwhile.
    if (job->isWaited())
        m_WaitingDlg.follow(job);
}

void zrReport::onJobEnded(Job *job, Job::Outcome outcome)
{
    // Such a job ends without a notice and without sgFinish().
    if (!job->isWaited())
        return;
    if (outcome == Job::Outcome::Cancelled)
        statusBar()->showMessage(tr("%1已取消").arg(job->name()), CancelNoticeMs);
    // Emitted for every outcome of a waited job, cancelled ones included, so it tells that the job
    // is over, not that it succeeded.
    emit sgFinish();
}

void zrReport::closeEvent(QCloseEvent *event)
{
    // Only waited jobs raise the question; when just background jobs run, the window closes
    // without asking. The prompt is reached only if the first test holds, and a false answer keeps
    // the window and its jobs as they are.
    if (m_pJobs->hasWaitedJobs()
        && !showPrompt(QMessageBox::Question, tr("提示"), tr("有任务正在进行，取消它并关闭窗口吗？"), 1)) {
        event->ignore();
        return;
    }
    // Also reached with no waited job, so that background jobs are cancelled before the close is
    // accepted.
    m_pJobs->cancelAllAndWait();
    event->accept();
}

// The threads are stopped before the form is deleted, because job callbacks work on pages and
// widgets that belong to it. The runner is a child of the window, so it still exists here and is
// deleted later by the base class.
zrReport::~zrReport()
{
    m_pJobs->stopThreads();
    delete ui;
}
