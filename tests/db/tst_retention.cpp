// The retention clean-up: old production records, log classes cut to their
// newest records, and a long pass beside the station writing the same file.
#include "app/zrreport.h"
#include "db/detectdatadb.h"
#include "db/workfordb.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"

#include <QtTest>
#include <QElapsedTimer>
#include <QSqlError>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// A log time for minute `i` of 1 March 2019.
QString logTime(int i)
{
    return QDateTime(QDate(2019, 3, 1), QTime(0, 0)).addSecs(60 * i)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Runs statements in one transaction through the fixture's connection.
void execAll(FixtureDb &fixture, const QStringList &statements)
{
    QVERIFY(fixture.transaction([&] {
        QSqlQuery query(fixture.database());
        for (const QString &sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }));
}

QStringList column(DetectDataDB &db, const QString &sql)
{
    QSqlQuery query;
    db.execSql(sql, query);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

int count(DetectDataDB &db, const QString &sql)
{
    const QStringList values = column(db, sql);
    return values.isEmpty() ? -1 : values.first().toInt();
}

// Log rows of one class at the minutes given, inserted in that order, so
// that key order and time order differ.
void addLogs(FixtureDb &fixture, int logClass, const QList<int> &minutes)
{
    QVERIFY(fixture.transaction([&] {
        for (int minute : minutes)
            fixture.addLog(QString::number(logClass), QStringLiteral("m"), logTime(minute));
    }));
}

void addRecords(FixtureDb &fixture, const QStringList &times)
{
    QVERIFY(fixture.addRecords(times.size(), [&](int i) {
        FixtureDb::Record record;
        record.time = times.at(i);
        return record;
    }));
}

// Minutes 0..n-1 in a scrambled order.
QList<int> scrambled(int n)
{
    QList<int> minutes;
    for (int i = 0; i < n; ++i)
        minutes << (i * 7919) % n;
    return minutes;
}

QStringList logTimes(DetectDataDB &db, int logClass)
{
    return column(db, QStringLiteral("select time from warningtable where class = '%1' "
                                     "order by time").arg(logClass));
}

QStringList productionTimes(DetectDataDB &db)
{
    return column(db, QStringLiteral("select time from wftable order by time"));
}

const QStringList ProductionFixture{
    QStringLiteral("2018-12-31 23:59:59"), QStringLiteral("2019-02-27 08:00:00"),
    QStringLiteral("2019-02-28 00:00:00"), QStringLiteral("2019-02-28 23:59:59"),
    QStringLiteral("2019-03-01 00:00:00"), QStringLiteral("2019-03-01 12:30:00"),
    QStringLiteral("2019-03-01 23:59:59"), QStringLiteral("2019-03-02 06:00:00")};

// Inserts production rows into the file through a connection of its own at
// a steady rate, like the inspection station, and records how long each
// write waited for the lock; its own commit is not counted.
class StationWriter : public QThread
{
public:
    explicit StationWriter(const QString &path) : m_path(path) {}

    qint64 longestWaitMs() const { return m_longest; }
    int written() const { return m_written; }
    int failures() const { return m_failures; }

protected:
    void run() override
    {
        const QString name = QStringLiteral("station");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (!db.open())
                return;
            QSqlQuery query(db);
            QElapsedTimer clock;
            while (!isInterruptionRequested()) {
                clock.start();
                const bool locked = query.exec(QStringLiteral("begin immediate"));
                m_longest = std::max(m_longest, clock.elapsed());
                const bool ok = locked
                    && query.exec(QStringLiteral("insert into wftable (time, model, pic) values "
                                                 "('2030-01-01 00:00:00', 'W', zeroblob(2000))"))
                    && query.exec(QStringLiteral("commit"));
                ok ? ++m_written : ++m_failures;
                msleep(5);   // a wheel every few milliseconds, far denser than a line
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_path;
    qint64 m_longest = 0;
    int m_written = 0;
    int m_failures = 0;
};

// A RAM-backed folder where there is one: the disk's flush stalls hold off
// any writer, pass or not, and would hide what the pass itself does.
QString scratchTemplate()
{
    const QDir memory(QStringLiteral("/dev/shm"));
    const QDir base = memory.exists() ? memory : QDir::temp();
    return base.filePath(QStringLiteral("tst_retention-XXXXXX"));
}

// A clean-up worker on a thread of its own, as the window runs it.
class PassRunner
{
public:
    explicit PassRunner(DataBaseSql *db)
        : m_worker(new WorkForDB)
        , m_done(m_worker, &WorkForDB::resultReady)
    {
        m_worker->m_pDB = db;
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.start();
    }
    ~PassRunner() { stop(); }

    void start(const QString &cutOff, int keep)
    {
        QMetaObject::invokeMethod(m_worker, "doWork", Q_ARG(QString, cutOff), Q_ARG(int, keep));
    }
    // Ends the worker's thread; false when it does not end within 10 s.
    bool stop()
    {
        m_thread.quit();
        return m_thread.wait(10000);
    }
    QThread &thread() { return m_thread; }
    QSignalSpy &done() { return m_done; }

private:
    QThread m_thread;
    WorkForDB *m_worker;
    QSignalSpy m_done;
};

} // namespace

class tst_Retention : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void trimLogClass_data();
    void trimLogClass();
    void deleteDataBefore_data();
    void deleteDataBefore();
    void passTouchesOnlyWhatItIsGiven_data();
    void passTouchesOnlyWhatItIsGiven();
    void passBesideStation();
    void passStopsWhenInterrupted();
    void windowRunsConfiguredPass_data();
    void windowRunsConfiguredPass();

private:
    void fillLargeFixture(int rows);
    void runPass(const QString &cutOff, int keep);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

void tst_Retention::init()
{
    m_folder = std::make_unique<QTemporaryDir>(scratchTemplate());
    QVERIFY(m_folder->isValid());
    m_fixture = std::make_unique<FixtureDb>(m_folder->path());
    QVERIFY(m_fixture->isValid());
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_Retention::cleanup()
{
    m_db.reset();
    m_fixture.reset();
    m_folder.reset();
}

void tst_Retention::trimLogClass_data()
{
    QTest::addColumn<int>("logClass");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("kept");

    QTest::newRow("class 1, count 3, five rows") << 1 << 5 << 3 << 3;
    QTest::newRow("class 4, count 10, ten rows") << 4 << 10 << 10 << 10;
    QTest::newRow("class 4, count 10, four rows") << 4 << 4 << 10 << 4;
    QTest::newRow("count 0") << 1 << 6 << 0 << 0;
    QTest::newRow("more rows than one chunk") << 4 << 1733 << 41 << 41;
    QTest::newRow("several chunks, none kept") << 1 << 1200 << 0 << 0;
}

void tst_Retention::trimLogClass()
{
    QFETCH(int, logClass);
    QFETCH(int, rows);
    QFETCH(int, keep);
    QFETCH(int, kept);

    const int other = logClass == 1 ? 4 : 1;
    addLogs(*m_fixture, logClass, scrambled(rows));
    addLogs(*m_fixture, other, scrambled(7));
    addLogs(*m_fixture, 5, scrambled(5));
    const QStringList before = logTimes(*m_db, logClass);
    const QStringList otherBefore = logTimes(*m_db, other);

    QVERIFY(m_db->trimLogClass(logClass, keep));

    QCOMPARE(logTimes(*m_db, logClass), QStringList(before.mid(rows - kept)));
    QCOMPARE(logTimes(*m_db, other), otherBefore);
    QCOMPARE(logTimes(*m_db, 5).size(), 5);
}

void tst_Retention::deleteDataBefore_data()
{
    QTest::addColumn<QString>("cutOff");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("a date keeps the whole day")
        << QStringLiteral("2019-03-01") << QStringList(ProductionFixture.mid(4));
    QTest::newRow("a row at the cut-off stays")
        << QStringLiteral("2019-03-01 12:30:00") << QStringList(ProductionFixture.mid(5));
    QTest::newRow("nothing before") << QStringLiteral("2018-01-01") << ProductionFixture;
    QTest::newRow("everything before") << QStringLiteral("2020-01-01") << QStringList();
    QTest::newRow("a quote stays inside the text")
        << QStringLiteral("2019-02-28 1' or '1'='1") << QStringList(ProductionFixture.mid(3));
}

void tst_Retention::deleteDataBefore()
{
    QFETCH(QString, cutOff);
    QFETCH(QStringList, kept);

    addRecords(*m_fixture, ProductionFixture);

    QVERIFY(m_db->deleteDataBefore(cutOff));

    QCOMPARE(productionTimes(*m_db), kept);
}

void tst_Retention::passTouchesOnlyWhatItIsGiven_data()
{
    QTest::addColumn<QString>("cutOff");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("recordsKept");
    QTest::addColumn<int>("logsKept");

    const int allLogs = 1201;
    QTest::newRow("both") << QStringLiteral("2019-03-01") << 3 << 4 << 3;
    QTest::newRow("records only") << QStringLiteral("2019-03-01") << -1 << 4 << allLogs;
    QTest::newRow("logs only") << QString() << 3 << 8 << 3;
    QTest::newRow("neither") << QString() << -1 << 8 << allLogs;
    QTest::newRow("logs to none") << QString() << 0 << 8 << 0;
}

void tst_Retention::passTouchesOnlyWhatItIsGiven()
{
    QFETCH(QString, cutOff);
    QFETCH(int, keep);
    QFETCH(int, recordsKept);
    QFETCH(int, logsKept);

    const int logs = 1201;
    addRecords(*m_fixture, ProductionFixture);
    for (int logClass : {1, 4, 5})
        addLogs(*m_fixture, logClass, scrambled(logs));

    runPass(cutOff, keep);

    QCOMPARE(productionTimes(*m_db).size(), recordsKept);
    QCOMPARE(logTimes(*m_db, 1).size(), logsKept);
    QCOMPARE(logTimes(*m_db, 4).size(), logsKept);
    QCOMPARE(logTimes(*m_db, 5).size(), logs);
}

// Runs one pass on a worker thread, as the window does.
void tst_Retention::runPass(const QString &cutOff, int keep)
{
    PassRunner runner(m_db.get());
    runner.start(cutOff, keep);
    QVERIFY(runner.done().wait(120000));
    QCOMPARE(runner.done().first().first().toString(), QString());
    QVERIFY(runner.stop());
}

// Production records and as many alarm and running-state rows, all of 2019.
void tst_Retention::fillLargeFixture(int rows)
{
    execAll(*m_fixture, {
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into wftable (time, model, pic) select "
                       "datetime('2019-01-01', '+' || (i % 50000) || ' minutes'), 'M', "
                       "zeroblob(500) from n").arg(rows - 1),
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into warningtable (class, message, time) select "
                       "(case when i % 2 = 0 then '1' else '4' end), 'alarm', "
                       "datetime('2019-01-01', '+' || i || ' seconds') from n").arg(rows - 1)});
}

// A pass deleting hundreds of thousands of rows holds the station's writes
// off for no more than a moment at a time.
void tst_Retention::passBesideStation()
{
    const int rows = 200000;
    fillLargeFixture(rows);

    StationWriter station(m_fixture->path());
    station.start();
    QElapsedTimer pass;
    pass.start();
    runPass(QStringLiteral("2020-01-01"), 1000);
    const qint64 passMs = pass.elapsed();
    station.requestInterruption();
    QVERIFY(station.wait(20000));

    qInfo("pass over %d records and %d log rows: %lld ms; %d station writes, longest wait %lld ms",
          rows, rows, passMs, station.written(), station.longestWaitMs());
    QCOMPARE(station.failures(), 0);
    QVERIFY(station.written() > 0);
    QVERIFY2(station.longestWaitMs() < 200, qPrintable(QString::number(station.longestWaitMs())));
    QCOMPARE(count(*m_db, QStringLiteral("select count(*) from wftable where time < '2020-01-01'")), 0);
    QCOMPARE(count(*m_db, QStringLiteral("select count(*) from wftable")), station.written());
    QCOMPARE(logTimes(*m_db, 1).size(), 1000);
    QCOMPARE(logTimes(*m_db, 4).size(), 1000);
}

// Shutdown asks the thread to stop: the pass ends after its current chunk.
void tst_Retention::passStopsWhenInterrupted()
{
    const int rows = 200000;
    fillLargeFixture(rows);
    const QString remaining = QStringLiteral("select count(*) from wftable");

    PassRunner runner(m_db.get());
    runner.start(QStringLiteral("2020-01-01"), 0);
    QTRY_VERIFY(count(*m_db, remaining) < rows);
    runner.thread().requestInterruption();
    QElapsedTimer stopping;
    stopping.start();
    QVERIFY(runner.done().wait(5000));
    qInfo("pass stopped %lld ms after the request", stopping.elapsed());
    QVERIFY(stopping.elapsed() < 1000);
    QVERIFY(count(*m_db, remaining) > 0);
    QVERIFY(runner.stop());
}

// The window test's production records: 40 days old, then 10 days old.
const QStringList &windowRecords()
{
    static const QStringList times = [] {
        const QDateTime now = QDateTime::currentDateTime();
        return QStringList{now.addDays(-40).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                           now.addDays(-10).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    }();
    return times;
}

void tst_Retention::windowRunsConfiguredPass_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("recordsKept");
    QTest::addColumn<int>("logsKept");

    const QStringList recent{windowRecords().last()};
    QTest::newRow("both") << QByteArray("[General]\ncleanupDays=30\nlogKeep=2\n") << recent << 2;
    QTest::newRow("records only") << QByteArray("[General]\ncleanupDays=30\n") << recent << 6;
    QTest::newRow("logs only") << QByteArray("[General]\nlogKeep=2\ncleanupDays=0\n")
                               << windowRecords() << 2;
}

// The plant's settings start a pass soon after start-up, and the status bar
// says when it is done; a value left out keeps its records.
void tst_Retention::windowRunsConfiguredPass()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, recordsKept);
    QFETCH(int, logsKept);

    FixtureDb beside(QCoreApplication::applicationDirPath());
    QVERIFY(beside.isValid());
    addRecords(beside, windowRecords());
    for (int logClass : {1, 4, 5})
        addLogs(beside, logClass, scrambled(6));
    const IniFile ini(settings);
    {
        zrReport window;
        QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                                  QStringLiteral("系统自动进行清理完成"), 30000);
    }

    DetectDataDB check(beside.path(), QStringLiteral("QSQLITE"));
    QVERIFY(check.openDataBase());
    QCOMPARE(productionTimes(check), recordsKept);
    QCOMPARE(logTimes(check, 1).size(), logsKept);
    QCOMPARE(logTimes(check, 4).size(), logsKept);
    QCOMPARE(logTimes(check, 5).size(), 6);
}

QTEST_MAIN(tst_Retention)
#include "tst_retention.moc"
