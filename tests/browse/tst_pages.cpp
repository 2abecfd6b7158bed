// The three pages driven on their own, without the window: each binds the
// children it is given, runs its query as a job and shows the result, and a
// cancelled job leaves the result before it on screen.
#include "browse/checkdata.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "stats/countcharts.h"
#include "stats/countdata.h"
#include "stats/statisticspage.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

using namespace FixturePeriod;

namespace {

template <class Widget>
void addChildren(QWidget *page, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        (new Widget(page))->setObjectName(QLatin1String(name));
}

// The children a page finds by name, as the window's form gives them.
void addProductionChildren(QWidget *page)
{
    addChildren<QLabel>(page, {"label_Time1_History", "label_Time2_History", "label_Number",
                               "label_Tab2_Title", "CheckDlg_label_Pic", "showNum_Label_Checkdata",
                               "showPage_Label_Checkdata", "label_18", "label_17"});
    addChildren<QComboBox>(page, {"comboBox_Model", "comboBox_Banci"});
    addChildren<QTableView>(page, {"tableView_checkShengchang"});
    addChildren<QLineEdit>(page, {"LineNumber_checkShengchang"});
    addChildren<QPushButton>(page, {"Prev_checkShengchang", "Next_checkShengchang"});
    addChildren<QCheckBox>(page, {"checkBox_Live_History"});
}

void addLogChildren(QWidget *page)
{
    addChildren<QLabel>(page, {"label_Time1_warning", "label_Time2_warning", "label_Tab3_Title",
                               "showNum_Label_Checkdata_2", "showPage_Label_Checkdata_2",
                               "label_12", "label_13"});
    addChildren<QComboBox>(page, {"comboBox_Wandring_Log"});
    addChildren<QTableView>(page, {"tableView_TWarning"});
    addChildren<QLineEdit>(page, {"LineNumber_log"});
    addChildren<QPushButton>(page, {"Prev_checklog", "Next_checklog"});
    addChildren<QCheckBox>(page, {"checkBox_Live_Warning"});
}

void addStatisticsChildren(QWidget *page)
{
    addChildren<QLabel>(page, {"label_Time1_Count", "label_Time2_Count", "label_22", "label_20"});
    addChildren<QComboBox>(page, {"comboBox_Banci_Calculate"});
    addChildren<QScrollArea>(page, {"scrollArea"});
    addChildren<CountCharts>(page, {"widget_Charts"});
}

QString text(const QWidget *page, const char *label)
{
    return page->findChild<QLabel *>(QLatin1String(label))->text();
}

int rows(const QWidget *page, const char *view)
{
    const QAbstractItemModel *model = page->findChild<QTableView *>(QLatin1String(view))->model();
    return model ? model->rowCount() : 0;
}

QString cell(const QWidget *page, const char *view, int row, int column)
{
    const QAbstractItemModel *model = page->findChild<QTableView *>(QLatin1String(view))->model();
    return model->index(row, column).data().toString();
}

} // namespace

class tst_Pages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void productionQueryAndPaging();
    void productionQueryCancelled();
    void logQueryNewestFirst();
    void logQueryCancelled();
    void statisticsPerModel();
    void statisticsProgress();

private:
    // Runs the production page's query on the worker as the window would;
    // `cancel` cancels the job before its answer is shown.
    Job::Outcome runProductionQuery(ProductionPage &page, bool cancel);

    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    std::unique_ptr<JobRunner> m_jobs;
};

void tst_Pages::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    m_jobs = std::make_unique<JobRunner>(m_db.get());
}

void tst_Pages::cleanup()
{
    m_jobs.reset();
    m_db.reset();
    m_fixture.reset();
}

Job::Outcome tst_Pages::runProductionQuery(ProductionPage &page, bool cancel)
{
    CheckData worker;
    worker.m_pDB = m_db.get();
    connect(&worker, &CheckData::resultReady, &page,
            [&page](const QVariantMap &result, QSqlQuery) { page.showQueryResult(result); });
    Job *job = m_jobs->track(QStringLiteral("query"), QString(), [&worker] { worker.cancel(); });
    Job::Outcome outcome = Job::Outcome::Failed;
    connect(job, &Job::ended, this, [&outcome](Job::Outcome ended) { outcome = ended; });
    const QVariantMap request = page.startQuery(PeriodStart, PeriodEnd, QStringLiteral("*"), job);
    if (cancel)
        job->cancel();
    worker.doWork(request);
    return outcome;
}

void tst_Pages::productionQueryAndPaging()
{
    QVERIFY(m_fixture->addRecords(120, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    ProductionPage page;
    addProductionChildren(&page);
    page.setUp(m_db.get(), m_jobs.get());
    QVERIFY(!page.isQueryRunning());

    QCOMPARE(runProductionQuery(page, false), Job::Outcome::Done);
    QVERIFY(!page.isQueryRunning());
    QCOMPARE(text(&page, "label_Number"), QStringLiteral("120"));
    QCOMPARE(text(&page, "showPage_Label_Checkdata"), QStringLiteral("第1页 共3页"));
    QCOMPARE(rows(&page, "tableView_checkShengchang"), 50);
    QCOMPARE(cell(&page, "tableView_checkShengchang", 0, 0), timeAt(0));

    page.turnPage(QStringLiteral("Next_checkShengchang"));
    QCOMPARE(text(&page, "showPage_Label_Checkdata"), QStringLiteral("第2页 共3页"));
    QTRY_COMPARE(cell(&page, "tableView_checkShengchang", 0, 0), timeAt(50));
    page.turnPage(QStringLiteral("Next_checkShengchang"));
    QTRY_COMPARE(rows(&page, "tableView_checkShengchang"), 20);
    QVERIFY(!page.findChild<QPushButton *>("Next_checkShengchang")->isEnabled());
}

void tst_Pages::productionQueryCancelled()
{
    QVERIFY(m_fixture->addRecords(3, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    ProductionPage page;
    addProductionChildren(&page);
    page.setUp(m_db.get(), m_jobs.get());
    QCOMPARE(runProductionQuery(page, false), Job::Outcome::Done);
    const QString title = text(&page, "label_Tab2_Title");

    m_fixture->addRecord(FixtureDb::Record(timeAt(10)));
    QCOMPARE(runProductionQuery(page, true), Job::Outcome::Cancelled);
    QVERIFY(!page.isQueryRunning());
    QCOMPARE(text(&page, "label_Number"), QStringLiteral("3"));
    QCOMPARE(rows(&page, "tableView_checkShengchang"), 3);
    QCOMPARE(text(&page, "label_Tab2_Title").isEmpty(), title.isEmpty());
}

void tst_Pages::logQueryNewestFirst()
{
    m_fixture->addLog(1, QStringLiteral("first"), timeAt(0));
    m_fixture->addLog(4, QStringLiteral("running"), timeAt(1));
    m_fixture->addLog(1, QStringLiteral("second"), timeAt(2));
    LogPage page;
    addLogChildren(&page);
    page.setUp(m_db.get(), m_jobs.get());
    QCOMPARE(page.logClass(), 1);   // alarms are the first kind

    page.startLogQuery(page.logClass(), PeriodStart, PeriodEnd);
    QVERIFY(page.isQueryRunning());
    QTRY_COMPARE(rows(&page, "tableView_TWarning"), 2);
    QVERIFY(!page.isQueryRunning());
    QCOMPARE(cell(&page, "tableView_TWarning", 0, 1), QStringLiteral("second"));
    QCOMPARE(cell(&page, "tableView_TWarning", 1, 1), QStringLiteral("first"));
    QVERIFY(text(&page, "label_Tab3_Title").endsWith(QStringLiteral("共2条")));
    const QAbstractItemModel *model = page.findChild<QTableView *>("tableView_TWarning")->model();
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(text(&page, "showPage_Label_Checkdata_2"), QStringLiteral("第1页 共1页"));
}

// The count waits behind another process's lock; cancelling it shows nothing.
void tst_Pages::logQueryCancelled()
{
    m_fixture->addLog(1, QStringLiteral("alarm"), timeAt(0));
    LogPage page;
    addLogChildren(&page);
    page.setUp(m_db.get(), m_jobs.get());
    Job::Outcome outcome = Job::Outcome::Done;
    connect(m_jobs.get(), &JobRunner::jobEnded, this,
            [&outcome](Job *, Job::Outcome ended) { outcome = ended; });
    QSqlQuery lock(m_fixture->database());
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

    QSignalSpy started(m_jobs.get(), &JobRunner::jobStarted);
    page.startLogQuery(page.logClass(), PeriodStart, PeriodEnd);
    QCOMPARE(started.size(), 1);
    started.first().first().value<Job *>()->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isQueryRunning(), DataBaseSql::BusyTimeoutMs);
    lock.exec(QStringLiteral("COMMIT"));
    QCOMPARE(outcome, Job::Outcome::Cancelled);
    QCOMPARE(rows(&page, "tableView_TWarning"), 0);
    QVERIFY(!text(&page, "label_Tab3_Title").endsWith(QStringLiteral("条")));
}

void tst_Pages::statisticsPerModel()
{
    for (const char *model : {"A", "B", "A", "NG"})
        m_fixture->addRecord(FixtureDb::Record(timeAt(0), QLatin1String(model)));
    StatisticsPage page;
    addStatisticsChildren(&page);
    page.setUp(m_db.get(), m_jobs.get());
    CountData worker;
    worker.m_pDB = m_db.get();
    connect(&worker, &CountData::resultReady, &page, &StatisticsPage::showCounts);
    Job *job = m_jobs->track(QStringLiteral("count"), QString(), [&worker] { worker.cancel(); });
    worker.doWork(page.startCountQuery(PeriodStart, PeriodEnd, job));
    QVERIFY(!page.isCounting());

    const QTableView *table = page.findChild<QScrollArea *>()->findChild<QTableView *>();
    QStringList shown;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        shown << table->model()->index(row, 0).data().toString() + '='
                     + table->model()->index(row, 1).data().toString();
    QCOMPARE(shown, (QStringList{"A=2", "B=1", "NG=1", "总数=4"}));
}

// The classifying worker's progress becomes the job's, for the waiting dialog.
void tst_Pages::statisticsProgress()
{
    StatisticsPage page;
    addStatisticsChildren(&page);
    page.setUp(m_db.get(), m_jobs.get());
    Job *job = m_jobs->track(QStringLiteral("count"), QString(), [] {});
    page.startCountQuery(PeriodStart, PeriodEnd, job);
    page.showCountProgress(25, 100);
    QCOMPARE(job->done(), qint64(25));
    QCOMPARE(job->total(), qint64(100));
    QCOMPARE(job->text(), QStringLiteral("已分类 25 / 100 条"));
    job->finish(Job::Outcome::Done);
}

QTEST_MAIN(tst_Pages)
#include "tst_pages.moc"
