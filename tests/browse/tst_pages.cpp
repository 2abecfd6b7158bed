// The three pages driven on their own, without the window: each binds the
// children it is given, runs its query as a job and shows the result, and a
// cancelled job leaves the result before it on screen.
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "stats/countcharts.h"
#include "stats/statisticspage.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/writelock.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

using namespace FixturePeriod;

namespace {

// Makes the widget a child of `page`, which therefore deletes it. The object name is what
// `text()`, `rows()`, `cell()` and the tests' own `findChild` calls look it up by later, so a name
// changed here must change there too.
template <class Widget>
Widget *child(QWidget *page, const char *name)
{
    auto *widget = new Widget(page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Creates the period widgets in the order in which `PeriodChoice::Controls` takes its members. A
// null `shift` makes no shift box, which is how the log page is driven; the last two members stay
// null and empty for all three pages.
PeriodChoice::Controls periodControls(QWidget *page, const char *start, const char *end,
                                      const char *setStart, const char *setEnd, const char *shift)
{
    return {child<QLabel>(page, start), child<QLabel>(page, end),
            child<QPushButton>(page, setStart), child<QPushButton>(page, setEnd),
            shift ? child<QComboBox>(page, shift) : nullptr, nullptr, QString()};
}

// The widgets of a page, named as the window's form names them.
ProductionPage::Controls productionControls(QWidget *page)
{
    ProductionPage::Controls controls;
    controls.period = periodControls(page, "label_Time1_History", "label_Time2_History",
                                     "pushButton_Set1_History", "pushButton_Set2_History",
                                     "comboBox_Banci");
    controls.query = child<QPushButton>(page, "pushButton_Checkdata");
    controls.exportButton = child<QPushButton>(page, "pushButton_SaveHistory");
    controls.model = child<QComboBox>(page, "comboBox_Model");
    controls.count = child<QLabel>(page, "label_Number");
    controls.title = child<QLabel>(page, "label_Tab2_Title");
    controls.view = child<QTableView>(page, "tableView_checkShengchang");
    controls.picture = child<QLabel>(page, "CheckDlg_label_Pic");
    controls.shown = child<QLabel>(page, "showNum_Label_Checkdata");
    // Left without text; productionQueryAndPaging, which does not fill it in, still expects pages
    // of 50 rows.
    controls.pageSize = child<QLineEdit>(page, "LineNumber_checkShengchang");
    controls.first = child<QPushButton>(page, "First_checkShengchang");
    controls.previous = child<QPushButton>(page, "Prev_checkShengchang");
    controls.next = child<QPushButton>(page, "Next_checkShengchang");
    controls.last = child<QPushButton>(page, "Last_checkShengchang");
    controls.pageNumber = child<QLineEdit>(page, "PageNumber_checkShengchang");
    controls.indicator = child<QLabel>(page, "showPage_Label_Checkdata");
    controls.goToTime = child<QDateTimeEdit>(page, "dateTimeEdit_GoTo");
    controls.goToTimeButton = child<QPushButton>(page, "GoTo_checkShengchang");
    controls.newestFirst = child<QCheckBox>(page, "checkBox_NewestFirst");
    controls.live = child<QCheckBox>(page, "checkBox_Live_History");
    controls.startCaption = child<QLabel>(page, "label_18");
    controls.endCaption = child<QLabel>(page, "label_17");
    return controls;
}

LogPage::Controls logControls(QWidget *page)
{
    LogPage::Controls controls;
    controls.period = periodControls(page, "label_Time1_warning", "label_Time2_warning",
                                     "pushButton_Set1_Warning", "pushButton_Set2_Warning", nullptr);
    controls.query = child<QPushButton>(page, "pushButton_Wandring");
    controls.exportButton = child<QPushButton>(page, "pushButton_SaveWaring");
    controls.kind = child<QComboBox>(page, "comboBox_Wandring_Log");
    controls.title = child<QLabel>(page, "label_Tab3_Title");
    controls.view = child<QTableView>(page, "tableView_TWarning");
    controls.shown = child<QLabel>(page, "showNum_Label_Checkdata_2");
    controls.pageSize = child<QLineEdit>(page, "LineNumber_log");
    controls.first = child<QPushButton>(page, "First_checklog");
    controls.previous = child<QPushButton>(page, "Prev_checklog");
    controls.next = child<QPushButton>(page, "Next_checklog");
    controls.last = child<QPushButton>(page, "Last_checklog");
    controls.pageNumber = child<QLineEdit>(page, "PageNumber_log");
    controls.indicator = child<QLabel>(page, "showPage_Label_Checkdata_2");
    controls.live = child<QCheckBox>(page, "checkBox_Live_Warning");
    controls.search = child<QLineEdit>(page, "lineEdit_LogSearch");
    controls.startCaption = child<QLabel>(page, "label_12");
    controls.endCaption = child<QLabel>(page, "label_13");
    return controls;
}

StatisticsPage::Controls statisticsControls(QWidget *page)
{
    StatisticsPage::Controls controls;
    controls.period = periodControls(page, "label_Time1_Count", "label_Time2_Count",
                                     "pushButton_Set1_Count", "pushButton_Set2_Count",
                                     "comboBox_Banci_Calculate");
    controls.query = child<QPushButton>(page, "pushButton_Checkdata_Calculate");
    controls.exportCsv = child<QPushButton>(page, "pushButton_SaveCalculate");
    controls.exportReport = child<QPushButton>(page, "pushButton_SaveReport");
    controls.charts = child<CountCharts>(page, "widget_Charts");
    // Only the empty area is made here. statisticsPerModel looks inside it after a count for the
    // table that shows the result.
    controls.reportArea = child<QScrollArea>(page, "scrollArea");
    controls.startCaption = child<QLabel>(page, "label_22");
    controls.endCaption = child<QLabel>(page, "label_20");
    return controls;
}

// The file stays the same throughout.
DataBaseSql::FileState sameFile()
{
    return DataBaseSql::FileState::Same;
}

// The span that the queries ask for. Both strings have to match this format exactly, since
// `fromString` gives an invalid date-time for anything else.
Period fixturePeriod()
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return Period(QDateTime::fromString(PeriodStart, format), QDateTime::fromString(PeriodEnd, format));
}

// The name must belong to a QLabel created by one of the functions above: the result of
// `findChild` is used without a null check.
QString text(const QWidget *page, const char *label)
{
    return page->findChild<QLabel *>(QLatin1String(label))->text();
}

// A view without a model counts as 0 rows, so this can be polled before the first result arrives.
// It does not tell a missing model from an empty one.
int rows(const QWidget *page, const char *view)
{
    const QAbstractItemModel *model = page->findChild<QTableView *>(QLatin1String(view))->model();
    return model ? model->rowCount() : 0;
}

// Unlike `rows()`, this needs a model to be set already, so the tests wait for a finished query or
// a row count before they read cells.
QString cell(const QWidget *page, const char *view, int row, int column)
{
    const QAbstractItemModel *model = page->findChild<QTableView *>(QLatin1String(view))->model();
    return model->index(row, column).data().toString();
}

} // namespace

// Every test function gets its own database file, connection and job runner from `init()`, so
// records added by one test never reach the counts of the next.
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

    // The declaration order matters: members are destroyed from the last to the first, so the
    // runner goes before the connection it points to, and the connection before the fixture whose
    // path it opened.
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    std::unique_ptr<JobRunner> m_jobs;
};

// Qt Test calls this before each test function. The steps build on each other: the connection
// needs the fixture's path, and the runner takes a raw pointer to the opened connection.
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
    // Users go before what they use: the runner holds a plain pointer to the connection, and the
    // connection has the fixture's file open.
    m_jobs.reset();
    m_db.reset();
    m_fixture.reset();
}

Job::Outcome tst_Pages::runProductionQuery(ProductionPage &page, bool cancel)
{
    // Starts as Failed, which no caller expects, so a job whose end is never reported cannot pass
    // for one that was done or cancelled.
    Job::Outcome outcome = Job::Outcome::Failed;
    const auto ended = connect(m_jobs.get(), &JobRunner::jobEnded, this,
                               [&outcome](Job *, Job::Outcome end) { outcome = end; });
    // Set up before the query starts, because the cancel below reads the started job from it as
    // soon as `startQuery` returns.
    QSignalSpy started(m_jobs.get(), &JobRunner::jobStarted);
    page.startQuery(RecordSelection::production(fixturePeriod()), QString());
    if (cancel && !started.isEmpty())
        started.first().first().value<Job *>()->cancel();
    // On failure QTRY_VERIFY leaves its function with a plain `return;`, which would not compile
    // in a function that returns an Outcome. The lambda returns nothing, so the macro fits there;
    // after a failure only the lambda ends and the lines below still run.
    [&page] { QTRY_VERIFY(!page.isQueryRunning()); }();
    // The connected lambda writes to the local `outcome` by reference, so it must be gone before
    // this function returns; a later job would otherwise write to a dead variable.
    disconnect(ended);
    return outcome;
}

void tst_Pages::productionQueryAndPaging()
{
    // At 50 rows to a page, 120 records make three pages of 50, 50 and 20.
    QVERIFY(m_fixture->addRecords(120, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    ProductionPage page;
    page.setUp(productionControls(&page), m_db.get(), m_jobs.get(), sameFile);
    QVERIFY(!page.isQueryRunning());

    QCOMPARE(runProductionQuery(page, false), Job::Outcome::Done);
    QVERIFY(!page.isQueryRunning());
    QCOMPARE(text(&page, "label_Number"), QStringLiteral("120"));
    QCOMPARE(text(&page, "showPage_Label_Checkdata"), QStringLiteral("第1页 共3页"));
    QCOMPARE(rows(&page, "tableView_checkShengchang"), 50);
    QCOMPARE(cell(&page, "tableView_checkShengchang", 0, 0), timeAt(0));

    page.findChild<QPushButton *>("Next_checkShengchang")->click();
    // The indicator is compared at once, while the rows are polled: the page number moves on with
    // the click and the records follow when their job has ended.
    QCOMPARE(text(&page, "showPage_Label_Checkdata"), QStringLiteral("第2页 共3页"));
    // Records are numbered from 0, so page 2 opens with record 50, the 51st.
    QTRY_COMPARE(cell(&page, "tableView_checkShengchang", 0, 0), timeAt(50));
    page.findChild<QPushButton *>("Next_checkShengchang")->click();
    // The last page holds the remaining 120 - 100 = 20 records. Once it is reached, Next has
    // nowhere to go and is disabled.
    QTRY_COMPARE(rows(&page, "tableView_checkShengchang"), 20);
    QVERIFY(!page.findChild<QPushButton *>("Next_checkShengchang")->isEnabled());
}

void tst_Pages::productionQueryCancelled()
{
    QVERIFY(m_fixture->addRecords(3, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    ProductionPage page;
    page.setUp(productionControls(&page), m_db.get(), m_jobs.get(), sameFile);
    // This finished query puts the three-record result on screen that the cancelled one must leave
    // alone.
    QCOMPARE(runProductionQuery(page, false), Job::Outcome::Done);
    const QString title = text(&page, "label_Tab2_Title");

    // A fourth record makes the two results differ: a second query that got through would show 4,
    // so the 3 checked below can only be the old result.
    m_fixture->addRecord(FixtureDb::Record(timeAt(10)));
    // The station's lock holds the query up until the cancel reaches it, so
    // the cancel never comes after the query has ended.
    WriteLock lock(*m_fixture);
    QVERIFY(lock.isLocked());
    QCOMPARE(runProductionQuery(page, true), Job::Outcome::Cancelled);
    // The lock is held until the job has ended, so the query could not have slipped through
    // between the cancel and its end.
    lock.release();
    QVERIFY(!page.isQueryRunning());
    QCOMPARE(text(&page, "label_Number"), QStringLiteral("3"));
    QCOMPARE(rows(&page, "tableView_checkShengchang"), 3);
    QCOMPARE(text(&page, "label_Tab2_Title").isEmpty(), title.isEmpty());
}

void tst_Pages::logQueryNewestFirst()
{
    // The three entries have rising times, and the middle one is of another class. The result must
    // therefore leave out "running" and turn the other two round, "second" before "first".
    m_fixture->addLog(1, QStringLiteral("first"), timeAt(0));
    m_fixture->addLog(4, QStringLiteral("running"), timeAt(1));
    m_fixture->addLog(1, QStringLiteral("second"), timeAt(2));
    LogPage page;
    page.setUp(logControls(&page), m_db.get(), m_jobs.get(), sameFile);
    QCOMPARE(page.logClass(), std::optional<int>(1));   // alarms are the first kind

    page.startLogQuery(RecordSelection::log(fixturePeriod(), page.logClass()));
    QVERIFY(page.isQueryRunning());
    // The view has no rows until the answer arrives, so waiting for 2 is also waiting for the job.
    QTRY_COMPARE(rows(&page, "tableView_TWarning"), 2);
    QVERIFY(!page.isQueryRunning());
    QCOMPARE(cell(&page, "tableView_TWarning", 0, 1), QStringLiteral("second"));
    QCOMPARE(cell(&page, "tableView_TWarning", 1, 1), QStringLiteral("first"));
    QVERIFY(text(&page, "label_Tab3_Title").endsWith(QStringLiteral("共2条")));
    const QAbstractItemModel *model = page.findChild<QTableView *>("tableView_TWarning")->model();
    // Vertical headers count from 1, so the row with index 1 is headed 2.
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(text(&page, "showPage_Label_Checkdata_2"), QStringLiteral("第1页 共1页"));
}

// The count waits behind another process's lock; cancelling it shows nothing.
void tst_Pages::logQueryCancelled()
{
    m_fixture->addLog(1, QStringLiteral("alarm"), timeAt(0));
    LogPage page;
    page.setUp(logControls(&page), m_db.get(), m_jobs.get(), sameFile);
    // Starts as Done, so the comparison with Cancelled below passes only if the runner really
    // reported that outcome.
    Job::Outcome outcome = Job::Outcome::Done;
    connect(m_jobs.get(), &JobRunner::jobEnded, this,
            [&outcome](Job *, Job::Outcome ended) { outcome = ended; });
    // The transaction is opened on the fixture's own connection, not on the page's, and stays open
    // until the COMMIT below; the page's count has to wait for it.
    QSqlQuery lock(m_fixture->database());
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

    QSignalSpy started(m_jobs.get(), &JobRunner::jobStarted);
    page.startLogQuery(RecordSelection::log(fixturePeriod(), page.logClass()));
    // The job must have been announced before `startLogQuery` returned; the next line takes the
    // first signal without looking again.
    QCOMPARE(started.size(), 1);
    started.first().first().value<Job *>()->cancel();
    // Waits no longer than the database itself waits for a lock. The outcome checked afterwards
    // then tells a query that was cancelled from one that gave up waiting.
    QTRY_VERIFY_WITH_TIMEOUT(!page.isQueryRunning(), DataBaseSql::BusyTimeoutMs);
    lock.exec(QStringLiteral("COMMIT"));
    QCOMPARE(outcome, Job::Outcome::Cancelled);
    QCOMPARE(rows(&page, "tableView_TWarning"), 0);
    // A finished query ends the title with its number of entries, as in "共2条" in the test above,
    // so a title without that ending shows that no count was presented.
    QVERIFY(!text(&page, "label_Tab3_Title").endsWith(QStringLiteral("条")));
}

void tst_Pages::statisticsPerModel()
{
    // Model A comes twice and the other two once, so the table must merge the repeated name into
    // one row: 2 + 1 + 1 = 4.
    for (const char *model : {"A", "B", "A", "NG"})
        m_fixture->addRecord(FixtureDb::Record(timeAt(0), QLatin1String(model)));
    StatisticsPage page;
    page.setUp(statisticsControls(&page), m_db.get(), m_jobs.get(), sameFile, QString());
    page.startCount(StatisticsRequest(fixturePeriod(), QString()));
    QTRY_VERIFY(!page.isCounting());

    // The table has no name to go by, so it is found by its type inside the only scroll area of
    // the page.
    const QTableView *table = page.findChild<QScrollArea *>()->findChild<QTableView *>();
    QStringList shown;
    // Joins name and number of each row, so that one comparison covers the rows, their order, the
    // counts and the total in the last row.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        shown << table->model()->index(row, 0).data().toString() + '='
                     + table->model()->index(row, 1).data().toString();
    QCOMPARE(shown, (QStringList{"A=2", "B=1", "NG=1", "总数=4"}));
}

// The run's progress is its job's, for the waiting dialog; the run waits
// behind another process's lock meanwhile. (The classifying progress itself:
// tst_statistics.)
void tst_Pages::statisticsProgress()
{
    StatisticsPage page;
    page.setUp(statisticsControls(&page), m_db.get(), m_jobs.get(), sameFile, QString());
    QSqlQuery lock(m_fixture->database());
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QSignalSpy started(m_jobs.get(), &JobRunner::jobStarted);
    page.startCount(StatisticsRequest(fixturePeriod(), QString()));
    // Checked before `first()` is called on the spy, which needs at least one entry.
    QCOMPARE(started.size(), 1);
    Job *job = started.first().first().value<Job *>();
    QVERIFY(job->isWaited());
    // Polled, because the job may set its text only after `startCount` has returned. The lock
    // keeps the job at this stage long enough for the text to be seen.
    QTRY_COMPARE(job->text(), QStringLiteral("正在获取数量..."));
    job->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isCounting(), DataBaseSql::BusyTimeoutMs);
    lock.exec(QStringLiteral("COMMIT"));
}

QTEST_MAIN(tst_Pages)
#include "tst_pages.moc"
