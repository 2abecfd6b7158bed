// The production and log pages over the plant's PostgreSQL against a real
// server, while the shipper adds records: a result keeps to the records
// there were when it was counted; following live shows the records shipped
// since as following the line's own file shows them, and tells an alarm
// shipped; over all lines each row says its line.
#include "app/zrreport.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "browse/productiontablemodel.h"
#include "db/timetext.h"
#include "jobs/jobrunner.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shippedlines.h"
#include "tests/support/shipperrun.h"
#include "tests/support/startupread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace FixturePeriod;

namespace {

constexpr int WaitMs = 20000;
constexpr int AlarmClass = 1;
constexpr int RunningClass = 4;

// Line `name`'s records and as many log events, one at each of `timeOf`'s
// times, alarms and running states in turn.
bool fillLine(FixtureDb &line, const QString &name, int records,
              const std::function<QString(int index)> &timeOf)
{
    return line.addRecords(records,
                           [&](int index) {
                               FixtureDb::Record record(timeOf(index),
                                                        QStringLiteral("M%1").arg(index % 3));
                               record.correlate = 0.5 + index / 1000.0;
                               return record;
                           })
        && line.transaction([&] {
               for (int index = 0; index < records; ++index)
                   line.addLog(index % 2 == 0 ? AlarmClass : RunningClass,
                               QStringLiteral("%1 事件 %2").arg(name).arg(index), timeOf(index));
           });
}

// A time of today before the test started.
QString minutesAgo(int minutes, int second)
{
    return TimeText::of(QDateTime::currentDateTime().addSecs(-60 * minutes + second));
}

QByteArray settingsFor(const QString &database)
{
    return "[General]\ndatabase=" + database.toUtf8() + '\n';
}

int countOf(const FixtureDb &db, const QString &statement)
{
    QSqlQuery query(db.database());
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

// The production or the log page of a window, found by the widgets' names;
// a press waits for the job that shows its answer.
struct RecordPage
{
    RecordPage(zrReport &window, bool logs)
        : window(window)
        , logs(logs)
        , query(find<QPushButton>("pushButton_Checkdata", "pushButton_Wandring"))
        , next(find<QPushButton>("Next_checkShengchang", "Next_checklog"))
        , previous(find<QPushButton>("Prev_checkShengchang", "Prev_checklog"))
        , last(find<QPushButton>("Last_checkShengchang", "Last_checklog"))
        , pageSize(find<QLineEdit>("LineNumber_checkShengchang", "LineNumber_log"))
        , title(find<QLabel>("label_Tab2_Title", "label_Tab3_Title"))
        , view(find<QTableView>("tableView_checkShengchang", "tableView_TWarning"))
        , live(find<QCheckBox>("checkBox_Live_History", "checkBox_Live_Warning"))
    {
        // A job is deleted once its answer has been handled.
        QObject::connect(window.findChild<JobRunner *>(), &JobRunner::jobEnded, &window,
                         [ended = ended](Job *job) {
                             QObject::connect(job, &QObject::destroyed,
                                              [ended, name = job->name()] { ++(*ended)[name]; });
                         });
        startupRead(window);
    }

    template <class Widget>
    Widget *find(const char *production, const char *log) const
    {
        return window.findChild<Widget *>(QLatin1String(logs ? log : production));
    }

    // The period of the fixed fixtures; the log page's end then no longer
    // follows the clock.
    void showFixturePeriod() const
    {
        if (logs) {
            confirmBound(window.findChild<QPushButton *>("pushButton_Set2_Warning"));
            setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
        } else {
            setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        }
    }

    bool chooseLine(const QString &line) const
    {
        auto *lines = find<QComboBox>("comboBox_Line", "comboBox_Line_Log");
        if (!lines || !QTest::qWaitFor([&] { return lines->findData(line) > 0; }, WaitMs))
            return false;
        lines->setCurrentIndex(lines->findData(line));
        return true;
    }

    // Presses `button` and waits until the page it asks for is shown.
    bool press(QPushButton *button)
    {
        const QString job = !logs && button == query ? QStringLiteral("数据查询")
                                                     : QStringLiteral("翻页");
        const int before = ended->value(job);
        button->click();
        return QTest::qWaitFor([&] { return ended->value(job) > before; }, WaitMs);
    }

    int liveJobsEnded() const { return ended->value(QStringLiteral("实时跟踪")); }

    // The log page's kind box at "all kinds", its entry without data.
    void showAllKinds() const
    {
        auto *kind = window.findChild<QComboBox *>("comboBox_Wandring_Log");
        kind->setCurrentIndex(kind->findData(QVariant()));
    }

    int column(const QString &heading) const
    {
        const QAbstractItemModel *model = view->model();
        for (int column = 0; model && column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == heading)
                return column;
        }
        return -1;
    }

    QString cell(int row, int column) const
    {
        return view->model()->index(row, column).data().toString();
    }

    int rows() const { return view->model() ? view->model()->rowCount() : 0; }

    // Each row of the page shown as the columns it is compared by: the
    // production page's time, model, score and key, the log page's time,
    // message and kind.
    QStringList shown() const
    {
        const QList<int> columns = logs
            ? QList<int>{column(QStringLiteral("时间")), column(QStringLiteral("信息")),
                         column(QStringLiteral("类型"))}
            : QList<int>{ProductionTableModel::Time, ProductionTableModel::Model,
                         ProductionTableModel::Correlate, ProductionTableModel::Uid};
        QStringList texts;
        for (int row = 0; row < rows(); ++row) {
            QStringList cells;
            for (int column : columns)
                cells << cell(row, column);
            texts << cells.join(QLatin1Char(' '));
        }
        return texts;
    }

    // The line column's cells; none where the table shows no line.
    QStringList lines() const
    {
        const int line = column(QStringLiteral("产线"));
        QStringList texts;
        if (line < 0 || view->isColumnHidden(line))
            return texts;
        for (int row = 0; row < rows(); ++row)
            texts << cell(row, line);
        return texts;
    }

    // The count in the result's title.
    int count() const
    {
        return title->text().section(QStringLiteral("共"), -1).chopped(1).toInt();
    }

    // Ticks the live box and waits until following has looked and counted,
    // so that what is shipped next is new to it.
    bool follow()
    {
        const int before = liveJobsEnded();
        live->click();
        return QTest::qWaitFor([&] { return liveJobsEnded() >= before + 2; }, WaitMs);
    }

    zrReport &window;
    bool logs;
    QPushButton *query;
    QPushButton *next;
    QPushButton *previous;
    QPushButton *last;
    QLineEdit *pageSize;
    QLabel *title;
    QTableView *view;
    QCheckBox *live;
    // The jobs ended by name, counted once their answer has been handled;
    // shared with the counting slots, which the window's jobs outlive the page in.
    std::shared_ptr<QHash<QString, int>> ended = std::make_shared<QHash<QString, int>>();
};

// The steps a walk takes after its query.
const QList<QPushButton *RecordPage::*> Steps{&RecordPage::next, &RecordPage::next,
                                              &RecordPage::last, &RecordPage::previous};

} // namespace

class tst_PlantLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void resultKeepsToTheShippedKeys_data();
    void resultKeepsToTheShippedKeys();
    void followingShowsWhatTheLineFileShows();
    void alarmShippedRaisesTheNotice();
    void lineColumnOverThePlantOnly_data();
    void lineColumnOverThePlantOnly();

private:
    // Lines A and B of the fixed period, B's records at every other minute of A's.
    void shipFixedLines();
    // Lines A and B of today, ten minutes ago.
    void shipTodaysLines();
    // Ships what the lines' files hold now, line A's from `lineA` (its
    // own file when empty).
    bool shipAgain(const QString &lineA = QString()) const;

    std::unique_ptr<PlantCluster> m_cluster;
    ShippedLines m_lines;
};

void tst_PlantLive::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
    qRegisterMetaType<Job::Outcome>();
}

void tst_PlantLive::shipFixedLines()
{
    QString problem;
    QVERIFY2(m_lines.ship(
                 *m_cluster,
                 [](FixtureDb &line) {
                     return fillLine(line, QStringLiteral("A"), 30,
                                     [](int index) { return timeAt(index * 60); });
                 },
                 [](FixtureDb &line) {
                     return fillLine(line, QStringLiteral("B"), 15,
                                     [](int index) { return timeAt(index * 120); });
                 },
                 problem),
             qPrintable(problem));
}

void tst_PlantLive::shipTodaysLines()
{
    const QTime now = QTime::currentTime();
    if (now < QTime(0, 11) || now > QTime(23, 58))
        QSKIP("today's period would not hold the records of the test");
    QString problem;
    QVERIFY2(m_lines.ship(
                 *m_cluster,
                 [](FixtureDb &line) {
                     return fillLine(line, QStringLiteral("A"), 60,
                                     [](int index) { return minutesAgo(10, index); });
                 },
                 [](FixtureDb &line) {
                     return fillLine(line, QStringLiteral("B"), 60,
                                     [](int index) { return minutesAgo(10, index); });
                 },
                 problem),
             qPrintable(problem));
}

bool tst_PlantLive::shipAgain(const QString &lineA) const
{
    ShipperRun shipper(m_lines.address(),
                       {{QStringLiteral("A"), lineA.isEmpty() ? m_lines.a().path() : lineA},
                        {QStringLiteral("B"), m_lines.b().path()}});
    return shipper.once() == 0;
}

void tst_PlantLive::resultKeepsToTheShippedKeys_data()
{
    QTest::addColumn<bool>("logs");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("production, line A") << false << QStringLiteral("A") << false;
    QTest::newRow("production, all lines") << false << QString() << false;
    QTest::newRow("log, line A") << true << QStringLiteral("A") << false;
    QTest::newRow("log, all lines") << true << QString() << false;
    // Its keys start again from 1 in the line's next generation.
    QTest::newRow("production, line A's file replaced") << false << QStringLiteral("A") << true;
    QTest::newRow("log, all lines, A's file replaced") << true << QString() << true;
}

// Records of the period shipped after the query, between and after the
// records it counted, show in none of its pages nor in its count, also when
// they come from a file that replaced the line's; the next query counts them.
void tst_PlantLive::resultKeepsToTheShippedKeys()
{
    QFETCH(bool, logs);
    QFETCH(QString, line);
    QFETCH(bool, replaced);
    shipFixedLines();
    const IniFile ini(settingsFor(m_lines.address()));
    const auto open = [&](zrReport &window) {
        auto page = std::make_unique<RecordPage>(window, logs);
        page->showFixturePeriod();
        page->pageSize->setText(QStringLiteral("4"));
        if (!line.isEmpty() && !page->chooseLine(line))
            return std::unique_ptr<RecordPage>();
        return page->press(page->query) ? std::move(page) : std::unique_ptr<RecordPage>();
    };
    QList<QStringList> before;
    int counted = 0;
    {
        zrReport window;
        const auto page = open(window);
        QVERIFY(page);
        counted = page->count();
        before << page->shown();
        for (QPushButton *RecordPage::*step : Steps) {
            QVERIFY(page->press((*page).*step));
            before << page->shown();
        }
    }
    QVERIFY(counted > 0);

    zrReport window;
    const auto page = open(window);
    QVERIFY(page);
    ModalAnswer answer;
    const QString title = page->title->text();
    QList<QStringList> after{page->shown()};
    FixtureDb replacement;
    FixtureDb &shipped = replaced ? replacement : m_lines.a();
    QVERIFY(shipped.addRecords(30, [](int index) {
        return FixtureDb::Record(timeAt(index * 60 + 30), QStringLiteral("NEW"));
    }));
    QVERIFY(shipped.transaction([&] {
        for (int index = 0; index < 30; ++index)
            shipped.addLog(AlarmClass, QStringLiteral("新 %1").arg(index), timeAt(index * 60 + 30));
    }));
    QVERIFY(shipAgain(shipped.path()));
    for (QPushButton *RecordPage::*step : Steps) {
        QVERIFY(page->press((*page).*step));
        after << page->shown();
    }
    QCOMPARE(after, before);
    QCOMPARE(page->title->text(), title);
    QVERIFY2(answer.seen().isEmpty(), qPrintable(answer.seen().value(0).text));

    QVERIFY(page->press(page->query));
    QCOMPARE(page->count(), counted + 30);
}

// Following line A over the plant, the records the station writes and the
// shipper ships come in: the same count and newest rows as following the
// line's own file; all lines hold them too.
void tst_PlantLive::followingShowsWhatTheLineFileShows()
{
    shipTodaysLines();
    auto plantIni = std::make_unique<IniFile>(settingsFor(m_lines.address()));
    zrReport plantWindow;
    RecordPage plant(plantWindow, false);
    plantIni.reset();
    QVERIFY(plant.chooseLine(QStringLiteral("A")));
    QVERIFY(plant.press(plant.query));
    QCOMPARE(plant.count(), 60);
    QVERIFY(plant.follow());

    QVERIFY(m_lines.a().addRecords(30, [](int index) {
        return FixtureDb::Record(TimeText::of(QDateTime::currentDateTime().addSecs(-index)),
                                 QStringLiteral("W"));
    }));
    QVERIFY(shipAgain());
    const int records = countOf(m_lines.a(), QStringLiteral("select count(*) from wftable"));
    QCOMPARE(records, 90);
    QTRY_COMPARE_WITH_TIMEOUT(plant.count(), records, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(plant.cell(0, ProductionTableModel::Model), QStringLiteral("W"),
                              WaitMs);
    QVERIFY(plant.live->isChecked());

    const IniFile fileIni(settingsFor(m_lines.a().path()));
    zrReport fileWindow;
    RecordPage file(fileWindow, false);
    QVERIFY(file.press(file.query));
    QVERIFY(file.follow());
    QTRY_COMPARE_WITH_TIMEOUT(file.cell(0, ProductionTableModel::Model), QStringLiteral("W"),
                              WaitMs);
    QCOMPARE(file.count(), records);
    QCOMPARE(plant.shown(), file.shown());
    QCOMPARE(plant.rows(), 50);
    const QStringList lines = plant.lines();
    QCOMPARE(lines.count(QStringLiteral("A")), 50);
}

// Following the log page over all lines, an alarm one line's shipper ships
// is told in the status bar with its line, counted on the badge, and shown
// at the top of the page.
void tst_PlantLive::alarmShippedRaisesTheNotice()
{
    shipTodaysLines();
    const IniFile ini(settingsFor(m_lines.address()));
    zrReport window;
    RecordPage page(window, true);
    QVERIFY(page.press(page.query));
    // Every other event of the two lines is an alarm.
    QCOMPARE(page.count(), 30 + 30);
    QVERIFY(page.follow());
    auto *badge = window.findChild<QPushButton *>("alarmBadge");
    QVERIFY(badge);
    QVERIFY(badge->isHidden());

    m_lines.b().addLog(RunningClass, QStringLiteral("B 运行"), TimeText::of(QDateTime::currentDateTime()));
    m_lines.b().addLog(AlarmClass, QStringLiteral("B 急停"), TimeText::of(QDateTime::currentDateTime()));
    QVERIFY(shipAgain());
    QTRY_VERIFY_WITH_TIMEOUT(!badge->isHidden(), WaitMs);
    QCOMPARE(badge->text(), QStringLiteral("未确认报警：1"));
    QVERIFY2(window.statusBar()->currentMessage() == QStringLiteral("新报警：产线:B B 急停"),
             qPrintable(window.statusBar()->currentMessage()));
    QTRY_COMPARE_WITH_TIMEOUT(page.count(), 30 + 30 + 1, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(page.shown().value(0).contains(QStringLiteral("B 急停")), WaitMs);
    QCOMPARE(page.lines().value(0), QStringLiteral("B"));
}

void tst_PlantLive::lineColumnOverThePlantOnly_data()
{
    QTest::addColumn<bool>("logs");
    QTest::newRow("production") << false;
    QTest::newRow("log") << true;
}

// Over all lines each row says its line, beside its time, so that two
// lines' rows of one time are told apart; over a line's file the table
// shows no line.
void tst_PlantLive::lineColumnOverThePlantOnly()
{
    QFETCH(bool, logs);
    shipFixedLines();
    {
        const IniFile ini(settingsFor(m_lines.address()));
        zrReport window;
        RecordPage page(window, logs);
        page.showFixturePeriod();
        if (logs)
            page.showAllKinds();
        page.pageSize->setText(QStringLiteral("100"));
        QVERIFY(page.press(page.query));
        QCOMPARE(page.rows(), 45);
        const QStringList lines = page.lines();
        QCOMPARE(lines.count(QStringLiteral("A")), 30);
        QCOMPARE(lines.count(QStringLiteral("B")), 15);
        const int time = logs ? page.column(QStringLiteral("时间")) : ProductionTableModel::Time;
        const int line = page.column(QStringLiteral("产线"));
        const QHeaderView *header = page.view->horizontalHeader();
        QCOMPARE(header->visualIndex(line), header->visualIndex(time) + 1);
        // A's and B's records of one time: the first two rows oldest first,
        // the last two newest first.
        const int row = logs ? page.rows() - 2 : 0;
        QCOMPARE(page.cell(row, time), page.cell(row + 1, time));
        QCOMPARE(QStringList({lines.at(row), lines.at(row + 1)}),
                 logs ? QStringList({QStringLiteral("B"), QStringLiteral("A")})
                      : QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    }
    const IniFile ini(settingsFor(m_lines.a().path()));
    zrReport window;
    RecordPage page(window, logs);
    page.showFixturePeriod();
    if (logs)
        page.showAllKinds();
    QVERIFY(page.press(page.query));
    QCOMPARE(page.rows(), 30);
    QCOMPARE(page.lines(), QStringList());
    QCOMPARE(page.view->model()->columnCount(), logs ? 3 : 9);
}

QTEST_MAIN(tst_PlantLive)
#include "tst_plantlive.moc"
