// Production statistics: the run's counts and its job's progress, and the
// statistics page of the real window with its model rows, "NG" row and total.
#include "app/zrreport.h"
#include "db/detectdatadb.h"
#include "db/period.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"
#include "stats/countdata.h"
#include "stats/qreportwidget.h"
#include "stats/statisticspage.h"
#include "stats/statisticsresult.h"
#include "tests/support/directjob.h"
#include "tests/support/pageperiod.h"
#include "tests/support/fixturedb.h"
#include "tests/support/startupread.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/stationwriter.h"

#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <optional>

namespace {

using namespace FixturePeriod;
const QString Inside = QStringLiteral("2024-05-06 12:00:00");

void addModels(FixtureDb &db, const QVariantList &models, const QString &time = Inside)
{
    QVERIFY(db.transaction([&] {
        for (const QVariant &model : models) {
            FixtureDb::Record record;
            record.time = time;
            record.model = model;
            db.addRecord(record);
        }
    }));
}

QVariantList repeated(const QVariant &model, int times)
{
    QVariantList models;
    for (int i = 0; i < times; ++i)
        models << model;
    return models;
}

const QVariant Null = QVariant(QVariant::String);

Period periodOf(const QString &start, const QString &end)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return Period(QDateTime::fromString(start, format), QDateTime::fromString(end, format));
}

// One statistics run, its work called directly, with what it told its job.
struct Run
{
    explicit Run(DataBaseSql *db)
        : direct(db)
    {
    }

    Run &count(const QString &start = PeriodStart, const QString &end = PeriodEnd)
    {
        CountData work(StatisticsRequest(periodOf(start, end), QString()), nullptr);
        const StatisticsResult answer = direct.run(work);
        result = direct.failed ? QString() : QString::number(answer.total());
        counts = answer.perModel();
        ++results;
        return *this;
    }

    DirectJob direct;
    QString result;
    std::optional<QMap<QString, int>> counts;
    int results = 0;
};

// The statistics page of the window.
struct StatisticsControls
{
    explicit StatisticsControls(zrReport &window)
        : query(window.findChild<QPushButton *>("pushButton_Checkdata_Calculate"))
        , start(window.findChild<QLabel *>("label_Time1_Count"))
        , end(window.findChild<QLabel *>("label_Time2_Count"))
        , report(window.findChild<QReportWidget *>())
        , title(report->findChild<QLabel *>())
        , view(report->findChild<QTableView *>())
    {
        setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
    }

    // "model=count" for every row of the table, top to bottom.
    QStringList rows() const
    {
        QStringList texts;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            texts << model->index(row, 0).data().toString() + QLatin1Char('=')
                    + model->index(row, 1).data().toString();
        return texts;
    }

    QPushButton *query;
    QLabel *start;
    QLabel *end;
    QReportWidget *report;
    QLabel *title;
    QTableView *view;
};

} // namespace

class tst_Statistics : public QObject
{
    Q_OBJECT

private slots:
    void workerCounts_data();
    void workerCounts();
    void workerProgress();
    void workerWithoutDatabase();
    void tableRows_data();
    void tableRows();
    void titleNamesTheShift();
    void secondRunReplacesTheFirst();
    void periodCounts_data();
    void periodCounts();
    void totalIsTheSumWhileTheStationWrites();
    void tableAddsUpWhileTheStationWrites();
    void rollupChecksBetweenRuns();
};

void tst_Statistics::workerCounts_data()
{
    QTest::addColumn<QVariantList>("models");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("counts");

    QTest::newRow("no records") << QVariantList() << "0" << QStringList();
    QTest::newRow("two models") << (repeated("A", 3) + repeated("B", 2)) << "5"
                                << QStringList{"A=3", "B=2"};
    // A group counts its records, and NULL and the empty text are one name.
    QTest::newRow("NULL and empty models")
        << (repeated(Null, 3) + repeated(QString(""), 2) + repeated("A", 1)) << "6"
        << QStringList{"=5", "A=1"};
    QTest::newRow("only NULL models") << repeated(Null, 4) << "4" << QStringList{"=4"};
}

void tst_Statistics::workerCounts()
{
    QFETCH(QVariantList, models);
    QFETCH(QString, total);
    QFETCH(QStringList, counts);
    FixtureDb fixture;
    addModels(fixture, models);
    addModels(fixture, {"outside"}, QStringLiteral("2024-05-06 20:00:01"));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());

    Run run(&db);
    run.count();
    QCOMPARE(run.results, 1);
    QCOMPARE(run.result, total);
    QStringList found;
    int sum = 0;
    for (auto it = run.counts->cbegin(); it != run.counts->cend(); ++it) {
        found << it.key() + QLatin1Char('=') + QString::number(it.value());
        sum += it.value();
    }
    QCOMPARE(found, counts);
    QCOMPARE(QString::number(sum), total);
}

void tst_Statistics::workerProgress()
{
    FixtureDb fixture;
    addModels(fixture, repeated("A", 50) + repeated("B", 7));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());

    Run run(&db);
    run.count();
    // The classification tells its first slice at once, later ones a few
    // times a second.
    const QStringList expected{"正在获取数量...", "共57条记录，正在分类核算数据，请稍后",
                               "已分类 0 / 57 条"};
    QCOMPARE(run.direct.texts, expected);
    QCOMPARE(run.direct.job.done(), qint64(0));
    QCOMPARE(run.direct.job.total(), qint64(57));
    QVERIFY(!run.direct.failed);
}

// Without a database the run tells nothing and answers empty counts.
void tst_Statistics::workerWithoutDatabase()
{
    Run run(nullptr);
    run.count();
    QVERIFY(run.direct.texts.isEmpty());
    QCOMPARE(run.results, 1);
    QVERIFY(!run.direct.failed);
    QVERIFY(run.counts);
    QVERIFY(run.counts->isEmpty());
}

void tst_Statistics::tableRows_data()
{
    QTest::addColumn<QVariantList>("models");
    QTest::addColumn<QStringList>("rows");

    // Each table also counts the records on the period's bounds, which belong to it.
    const QStringList onBounds{"on the end=1", "on the start=1"};
    QTest::newRow("no records") << QVariantList() << onBounds + QStringList{"NG=0", "总数=2"};
    QTest::newRow("three models, no NG")
        << (repeated("C", 1) + repeated("A", 2) + repeated("B", 3))
        << QStringList{"A=2", "B=3", "C=1"} + onBounds + QStringList{"NG=0", "总数=8"};
    QTest::newRow("NG among the models")
        << (repeated("Z", 1) + repeated("NG", 2) + repeated("A", 1))
        << QStringList{"A=1", "NG=2", "Z=1"} + onBounds + QStringList{"总数=6"};
    QTest::newRow("NULL and empty models")
        << (repeated(Null, 2) + repeated(QString(""), 1) + repeated("A", 1))
        << QStringList{"=3", "A=1"} + onBounds + QStringList{"NG=0", "总数=6"};
    QTest::newRow("QString order")
        << QVariantList{"a9", "b", "a10", "B", "Z", "a10"}
        << QStringList{"B=1", "Z=1", "a10=2", "a9=1", "b=1"} + onBounds
               + QStringList{"NG=0", "总数=8"};
}

void tst_Statistics::tableRows()
{
    QFETCH(QVariantList, models);
    QFETCH(QStringList, rows);
    FixtureDb db(QCoreApplication::applicationDirPath());
    addModels(db, models);
    addModels(db, {"on the start"}, PeriodStart);
    addModels(db, {"on the end"}, PeriodEnd);
    addModels(db, {"before the start"}, QStringLiteral("2024-05-06 07:59:59"));
    addModels(db, {"after the end"}, QStringLiteral("2024-05-06 20:00:01"));
    zrReport window;
    StatisticsControls page(window);
    // Until the first result the report bears the page's name.
    QCOMPARE(page.title->text(), QStringLiteral("生产数据统计"));
    QCOMPARE(window.findChild<QListWidget *>("check_listWidget")->item(1)->text(), page.title->text());

    page.query->click();
    QTRY_COMPARE(page.rows(), rows);
    QCOMPARE(page.title->text(), QStringLiteral("统计结果 "));
    const QAbstractItemModel *model = page.view->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("型号"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("数量"));
}

// A result narrowed to a shift names it, with its hours, in its title.
void tst_Statistics::titleNamesTheShift()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    addModels(db, {"A"});
    zrReport window;
    QVERIFY(startupRead(window));
    StatisticsControls page(window);
    window.findChild<QComboBox *>("comboBox_Banci_Calculate")->setCurrentText(QStringLiteral("早班"));
    page.query->click();
    QTRY_COMPARE(page.rows(), (QStringList{"A=1", "NG=0", "总数=1"}));
    QCOMPARE(page.title->text(), QStringLiteral("统计结果 早班 08:00:00-20:00:00"));
}

void tst_Statistics::secondRunReplacesTheFirst()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addModels(db, repeated("A", 2) + repeated("NG", 1));
    addModels(db, {"B"}, QStringLiteral("2024-05-07 12:00:00"));
    zrReport window;
    StatisticsControls page(window);

    page.query->click();
    QTRY_COMPARE(page.rows(), (QStringList{"A=2", "NG=1", "总数=3"}));
    setPagePeriod<StatisticsPage>(window, QStringLiteral("2024-05-07 00:00:00"),
                                  QStringLiteral("2024-05-08 00:00:00"));
    page.query->click();
    QTRY_COMPARE(page.rows(), (QStringList{"B=1", "NG=0", "总数=1"}));
}

void tst_Statistics::periodCounts_data()
{
    QTest::addColumn<QVariantList>("models");
    QTest::addColumn<QStringList>("counts");

    // A name stored as bytes is a row of its own, never the empty name's.
    QTest::newRow("binary names")
        << (QVariantList{Null, QString(""), QByteArray("", 0), QByteArray("\0\xff", 2),
                         QByteArray("\0\xff", 2), QByteArray("B")}
            + repeated("A", 2))
        << QStringList{"=2", "A=2", "B=1", "x''=1", "x'00ff'=2"};
    QStringList many;
    QVariantList manyModels;
    for (int model = 0; model < 50000; ++model) {
        manyModels << QStringLiteral("M%1").arg(model, 5, 10, QLatin1Char('0'));
        many << QStringLiteral("M%1=1").arg(model, 5, 10, QLatin1Char('0'));
    }
    QTest::newRow("50,000 models") << manyModels << many;
}

// The counts of a period as the statistics page asks for them: every model
// its own row, and the total their sum.
void tst_Statistics::periodCounts()
{
    QFETCH(QVariantList, models);
    QFETCH(QStringList, counts);
    FixtureDb fixture;
    addModels(fixture, models);
    addModels(fixture, {"outside"}, QStringLiteral("2024-05-06 20:00:01"));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());

    Run run(&db);
    run.count();
    const QString total = run.result;
    QStringList found;
    for (auto it = run.counts->cbegin(); it != run.counts->cend(); ++it)
        found << it.key() + QLatin1Char('=') + QString::number(it.value());
    QCOMPARE(found, counts);
    QCOMPARE(total, QString::number(models.size()));
}

// The station writes records into the period between the first count and
// the classification; the answer's total is still the sum of its rows.
void tst_Statistics::totalIsTheSumWhileTheStationWrites()
{
    FixtureDb fixture;
    addModels(fixture, repeated("A", 30) + repeated("B", 20));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    StationWriter station(fixture.path(), StationWriter::Flush::Never);

    Run run(&db);
    QObject::connect(&run.direct.job, &Job::changed, [&] {
        // Told on this thread between the two passes.
        if (!run.direct.job.text().contains(QStringLiteral("正在分类核算")) || station.written() > 0)
            return;
        station.start();
        QVERIFY(QTest::qWaitFor([&] { return station.written() >= 5; }));
        station.finish();
    });
    run.count(PeriodStart, QLatin1String(StationWriter::Time));
    const QString total = run.result;
    const std::optional<QMap<QString, int>> counts = run.counts;
    QVERIFY(counts);
    int sum = 0;
    for (const int records : *counts)
        sum += records;
    QVERIFY(sum >= 55);
    QCOMPARE(total, QString::number(sum));
}

// The window's table: the "总数" row is the sum of the model rows shown.
void tst_Statistics::tableAddsUpWhileTheStationWrites()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(20000, [](int i) {
        return FixtureDb::Record(QDateTime(QDate(2024, 5, 6), QTime(8, 0)).addSecs(i % 40000)
                                     .toString("yyyy-MM-dd hh:mm:ss"),
                                 QStringLiteral("M%1").arg(i % 7));
    }));
    zrReport window;
    StatisticsControls page(window);
    setPagePeriod<StatisticsPage>(window, PeriodStart, QLatin1String(StationWriter::Time));
    StationWriter station(db.path(), StationWriter::Flush::Never);
    station.start();
    QTRY_VERIFY(station.written() > 0);
    page.query->click();
    QTRY_VERIFY(!page.rows().isEmpty());
    station.finish();
    const QStringList rows = page.rows();
    qint64 sum = 0;
    for (const QString &row : rows.mid(0, rows.size() - 1))
        sum += row.section(QLatin1Char('='), -1).toLongLong();
    QVERIFY(sum > 20000);
    QCOMPARE(rows.last(), QStringLiteral("总数=%1").arg(sum));
}

// Once a run has made the roll-up, its stored days are counted again as
// background jobs of the page's thread: never waited, none while a run is
// under way.
void tst_Statistics::rollupChecksBetweenRuns()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addModels(db, repeated("A", 3));
    zrReport window;
    StatisticsControls page(window);
    auto *statistics = window.findChild<StatisticsPage *>();
    auto *jobs = window.findChild<JobRunner *>();
    // Whether a run was under way as each background job of the page started.
    QList<bool> checksDuringRuns;
    connect(jobs, &JobRunner::jobStarted, this, [&](Job *job) {
        if (!job->isWaited() && job->name() == QStringLiteral("数据统计"))
            checksDuringRuns << statistics->isCounting();
    });
    page.query->click();
    QTRY_VERIFY(!statistics->isCounting());
    QCOMPARE(page.rows(), (QStringList{"A=3", "NG=0", "总数=3"}));
    const int afterRun = checksDuringRuns.size();
    QTRY_VERIFY_WITH_TIMEOUT(checksDuringRuns.size() > afterRun,
                             StatisticsPage::RollupCheckEverySecs * 3000);
    // (The store of the run's recounted days is queued with the run.)
    QVERIFY(!checksDuringRuns.mid(afterRun).contains(true));
}

QTEST_MAIN(tst_Statistics)
#include "tst_statistics.moc"
