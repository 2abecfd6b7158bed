// zrReport: construction, navigation and shutdown.
#include "app/zrreport.h"

#include "app/appicons.h"
#include "browse/checkdata.h"
#include "db/detectdatadb.h"
#include "db/modeldb.h"
#include "db/timetext.h"
#include "db/workfordb.h"
#include "stats/countdata.h"
#include "stats/qreportwidget.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QIntValidator>
#include <QSettings>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

QString appFile(const QString &relativePath)
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                    + relativePath);
}

} // namespace

zrReport::zrReport(QWidget *parent)
    : QMainWindow(parent)
{
    const QSettings settings(QStringLiteral("rimscan.ini"), QSettings::IniFormat);
    applyLanguage(settings.value(QStringLiteral("language"), QStringLiteral("Chinese")).toString());
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    ui.setupUi(this);
    initConnections();

    m_pDetectDB = new DetectDataDB(appFile(QStringLiteral("wheelhubwf.db")), QStringLiteral("QSQLITE"));
    m_pDetectDB->setParent(this);
    m_pDetectDB->openDataBase();
    m_pDetectDB->loadShiftTable(m_ShiftMap);

    m_pModelDB = new ModelDB(appFile(QStringLiteral("pattern/modelTemplate.db")), QStringLiteral("QSQLITE"));
    m_pModelDB->setParent(this);
    m_pModelDB->openDataBase();
    const QStringList models = m_pModelDB->getModelList();

    m_pReportLayout = new QGridLayout;
    m_pReportWidget = new QReportWidget(QString(), nullptr);
    m_pReportLayout->addWidget(m_pReportWidget, 0, 0);
    m_pReportContainer = new QWidget;
    m_pReportBox = new QVBoxLayout;
    m_pReportLayout->addLayout(m_pReportBox, 0, 1);
    m_pReportLayout->setContentsMargins(0, 0, 0, 0);
    m_pReportContainer->setLayout(m_pReportLayout);

    m_DayStart = QTime(0, 0, 0);
    m_DayEnd = QTime(23, 59, 59);
    m_pModel = new QStandardItemModel;

    startWorkers();

    m_WaitingDlg.setWindowModality(Qt::ApplicationModal);
    m_WaitingDlg.setWindowIcon(AppIcons::dialog());
    ui.scrollArea->setWidget(m_pReportContainer);
    initView();
    setModelList(models);
    setWindowTitle(tr("数据记录查看"));
    setWindowIcon(AppIcons::window());
    scheduleCleanup(settings);
}

void zrReport::startWorkers()
{
    m_pWorkForDB = new WorkForDB;
    m_pWorkForDB->moveToThread(&m_Workthread);
    m_pWorkForDB->m_pDB = m_pDetectDB;
    connect(&m_Workthread, &QThread::finished, m_pWorkForDB, &QObject::deleteLater);
    connect(this, &zrReport::operate, m_pWorkForDB, &WorkForDB::doWork);
    connect(m_pWorkForDB, &WorkForDB::resultReady, this, &zrReport::handleResults);
    m_Workthread.start();
    qDebug() << "start thread m_Workthread";

    m_pCountData = new CountData;
    m_pCountData->moveToThread(&m_WorkThreadCount);
    m_pCountData->m_pDB = m_pDetectDB;
    connect(&m_WorkThreadCount, &QThread::finished, m_pCountData, &QObject::deleteLater);
    connect(this, &zrReport::operateCount, m_pCountData, &CountData::doWork);
    connect(m_pCountData, &CountData::resultReady, this, &zrReport::handleResultsCount);
    connect(m_pCountData, SIGNAL(sgShowMsg(QString)), this, SLOT(onShowMessage(QString)));
    connect(m_pCountData, &CountData::sgShowProgress, this, &zrReport::onProgressForTsk);
    m_WorkThreadCount.start();
    qDebug() << "start thread m_WorkThreadCount";

    m_pCheckData = new CheckData;
    m_pCheckData->moveToThread(&m_WorkThreadCheckHistory);
    m_pCheckData->m_pDB = m_pDetectDB;
    connect(&m_WorkThreadCheckHistory, &QThread::finished, m_pCheckData, &QObject::deleteLater);
    connect(this, &zrReport::operateHistory, m_pCheckData, &CheckData::doWork);
    connect(m_pCheckData, &CheckData::resultReady, this, &zrReport::handleResultsHistory);
    connect(m_pCheckData, &CheckData::sgShowProgress, this, &zrReport::onProgressForTsk);
    m_WorkThreadCheckHistory.start();
    qDebug() << "start thread m_WorkThreadCheckHistory";
}

void zrReport::initConnections()
{
    const QList<QPushButton *> setButtons{
        ui.pushButton_Set1_Warning, ui.pushButton_Set2_Warning, ui.pushButton_Set1_History,
        ui.pushButton_Set2_History, ui.pushButton_Set1_Count, ui.pushButton_Set2_Count};
    for (QPushButton *button : setButtons)
        connect(button, SIGNAL(clicked()), this, SLOT(SlotEditTime()));
    const QList<QPushButton *> queryButtons{
        ui.pushButton_Checkdata, ui.pushButton_SaveHistory, ui.pushButton_Wandring,
        ui.pushButton_SaveWaring, ui.pushButton_Checkdata_Calculate, ui.pushButton_SaveCalculate};
    for (QPushButton *button : queryButtons)
        connect(button, SIGNAL(clicked()), this, SLOT(onCheckButton()));
    connect(this, SIGNAL(sgSetCurrentIndex(int)), ui.stackedWidget, SLOT(setCurrentIndex(int)));
    connect(ui.comboBox_Banci_Calculate, SIGNAL(currentIndexChanged(int)), this, SLOT(SlotCombox(int)));
    connect(ui.comboBox_Banci, SIGNAL(currentIndexChanged(int)), this, SLOT(SlotCombox(int)));
    ui.comboBox_Model->setEditable(true);

    connect(ui.Prev_checkShengchang, SIGNAL(clicked()), this, SLOT(onHistoryButton()));
    connect(ui.Next_checkShengchang, SIGNAL(clicked()), this, SLOT(onHistoryButton()));
    ui.LineNumber_checkShengchang->setText(QStringLiteral("50"));
    ui.LineNumber_checkShengchang->setValidator(new QIntValidator(1, 9999, this));
    ui.showNum_Label_Checkdata->setText(tr("共显示%1条记录").arg(0));
    ui.showPage_Label_Checkdata->setText(tr("第%1页 共%2页").arg(0).arg(0));

    for (int row = 0; row < ui.check_listWidget->count(); ++row)
        ui.check_listWidget->item(row)->setSizeHint(QSize(ui.check_listWidget->width(), 45));
    connect(ui.check_listWidget, SIGNAL(currentRowChanged(int)), this, SLOT(onSetCurrentIndex(int)));

    ui.LineNumber_log->setText(QStringLiteral("50"));
    ui.LineNumber_log->setValidator(new QIntValidator(1, 9999, this));
    connect(ui.Prev_checklog, SIGNAL(clicked()), this, SLOT(onLogButton()));
    connect(ui.Next_checklog, SIGNAL(clicked()), this, SLOT(onLogButton()));
    ui.showPage_Label_Checkdata_2->setText(tr("第%1页 共%2页").arg(0).arg(0));
    ui.showNum_Label_Checkdata_2->setText(tr("共显示%1条记录").arg(0));
}

void zrReport::initView()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_HistoryStart = m_HistoryEnd = now;
    ui.label_Time1_History->setText(TimeText::of(m_HistoryStart));
    ui.label_Time2_History->setText(TimeText::of(m_HistoryEnd));
    m_CountStart = m_CountEnd = now;
    ui.label_Time1_Count->setText(TimeText::of(m_CountStart));
    ui.label_Time2_Count->setText(TimeText::of(m_CountEnd));
    m_LogEnd = now;
    m_LogStart = QDateTime(now.date(), m_DayStart);
    ui.label_Time1_warning->setText(TimeText::of(m_LogStart));
    ui.label_Time2_warning->setText(TimeText::of(m_LogEnd));

    for (QComboBox *shifts : {ui.comboBox_Banci, ui.comboBox_Banci_Calculate}) {
        shifts->clear();
        shifts->addItem(tr("全天"));
        shifts->addItems(m_ShiftMap.keys());
    }
    ui.comboBox_Wandring_Log->clear();
    ui.comboBox_Wandring_Log->addItems({tr("报警记录查询"), tr("运行状态查询"), tr("使用记录查询")});

    ui.label_Title->setText(tr("生产数据查询"));
    ui.stackedWidget->setCurrentIndex(0);
    m_pModel->clear();
    if (m_pLogModel)
        m_pLogModel->clear();
    ui.label_Number->setText(QStringLiteral("0"));
    ui.CheckDlg_label_Pic->clear();
    m_pReportWidget->Clear();
}

void zrReport::setModelList(QStringList names)
{
    ui.comboBox_Model->clear();
    ui.comboBox_Model->addItem(tr("全部"));
    if (!names.contains(QStringLiteral("NG")))
        ui.comboBox_Model->addItem(tr("NG"));
    ui.comboBox_Model->addItems(names);
    delete m_pCompleter;
    m_pCompleter = new QCompleter(names);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    ui.comboBox_Model->setCompleter(m_pCompleter);
}

void zrReport::onSetCurrentIndex(int nIndex)
{
    if (const QListWidgetItem *item = ui.check_listWidget->item(nIndex))
        ui.label_Title->setText(item->text());
    emit sgSetCurrentIndex(nIndex);
}

void zrReport::onShowMessage(QString)
{
}

void zrReport::startJobThread(QThread *thread)
{
    m_JobThreads.removeAll(nullptr);
    m_JobThreads.append(thread);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

zrReport::~zrReport()
{
    stopThreads();
    delete m_pLogModel;
    m_pLogModel = nullptr;
    delete m_pModel;
    m_pModel = nullptr;
    delete m_pCompleter;
    m_pCompleter = nullptr;
    delete m_pReportContainer;
    m_pReportContainer = nullptr;
}

void zrReport::stopThreads()
{
    const std::pair<QThread *, const char *> workers[] = {
        {&m_Workthread, "m_Workthread"},
        {&m_WorkThreadCount, "m_WorkThreadCount"},
        {&m_WorkThreadCheckHistory, "m_WorkThreadCheckHistory"}};
    for (const auto &[thread, name] : workers) {
        if (!thread->isRunning())
            continue;
        qDebug().noquote() << QStringLiteral("delete %1").arg(QLatin1String(name));
        thread->quit();
        thread->wait(50);
        qDebug().noquote() << QStringLiteral("delete %1 end").arg(QLatin1String(name));
    }

    // A thread must never be destroyed while it runs: whatever is still busy
    // after the short wait has its statement interrupted until it ends.
    QList<QThread *> running;
    for (const auto &worker : workers)
        running << worker.first;
    for (const QPointer<QThread> &job : qAsConst(m_JobThreads)) {
        if (job)
            running << job.data();
    }
    for (QThread *thread : qAsConst(running))
        thread->requestInterruption();
    for (QThread *thread : qAsConst(running)) {
        while (!thread->wait(20))
            m_pDetectDB->interruptAll();
    }
    // Results already on their way still reach their slots, which own what
    // they carry (the statistics map).
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // The event loop that would run their deleteLater may have ended already.
    qDeleteAll(m_JobThreads);
    m_JobThreads.clear();
}
