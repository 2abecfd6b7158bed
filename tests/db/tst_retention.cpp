// The retention clean-up: old production records, log classes cut to their
// newest records, and a long pass beside the station writing the same file.
#include "app/zrreport.h"
#include "db/detectdatadb.h"
#include "db/workfordb.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"
#include "tests/support/largefixture.h"
#include "tests/support/onestatementcleanup.h"
#include "tests/support/passrunner.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/stationwriter.h"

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
    // The fixed-width form makes text order the same as time order, which the "order by time"
    // queries and the text cut-offs rely on. Minute 1732, for example, gives 2019-03-02 04:52:00.
    return QDateTime(QDate(2019, 3, 1), QTime(0, 0)).addSecs(60 * i)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Runs statements in one transaction through the fixture's connection.
void execAll(FixtureDb &fixture, const QStringList &statements)
{
    // QVERIFY returns from the function it stands in, here the lambda. A failing statement
    // therefore skips the statements after it and marks the test failed, but the test that called
    // execAll runs on.
    QVERIFY(fixture.transaction([&] {
        QSqlQuery query(fixture.database());
        for (const QString &sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }));
}

// Reads the first column through the connection under test. The result of execSql is not checked:
// a failing statement gives an empty list, and a null value becomes an empty string.
QStringList column(DetectDataDB &db, const QString &sql)
{
    QSqlQuery query;
    db.execSql(sql, query);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Gives -1 when no row comes back, so that a failed query cannot pass for a count of zero.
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
    // The records keep the order of the list and differ in their time alone; the other members of
    // Record stay at their defaults.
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
    // The step 7919 is prime, so the values are a permutation of 0..n-1 unless n is a multiple of
    // 7919. For n = 5 the order is 0, 4, 3, 2, 1. The product is computed as int, which holds for
    // i up to 271177.
    for (int i = 0; i < n; ++i)
        minutes << (i * 7919) % n;
    return minutes;
}

QStringList logTimes(DetectDataDB &db, int logClass)
{
    // Times come back oldest first, so the newest n entries are the tail of the list. The class
    // column holds text, hence the quotes around the number.
    return column(db, QStringLiteral("select time from warningtable where class = '%1' "
                                     "order by time").arg(logClass));
}

QStringList productionTimes(DetectDataDB &db)
{
    return column(db, QStringLiteral("select time from wftable order by time"));
}

// Must stay sorted by time: the tests name the surviving rows as a tail of this list, to be
// compared with productionTimes. mid(4), for example, starts at midnight of 1 March. Adding a time
// shifts those indexes and the counts 8 and 4 in passTouchesOnlyWhatItIsGiven_data.
const QStringList ProductionFixture{
    QStringLiteral("2018-12-31 23:59:59"), QStringLiteral("2019-02-27 08:00:00"),
    QStringLiteral("2019-02-28 00:00:00"), QStringLiteral("2019-02-28 23:59:59"),
    QStringLiteral("2019-03-01 00:00:00"), QStringLiteral("2019-03-01 12:30:00"),
    QStringLiteral("2019-03-01 23:59:59"), QStringLiteral("2019-03-02 06:00:00")};

// A copy of a fixture file cleaned by the one-statement clean-up: the rows
// the pass must leave, and the longest time one of its statements held the
// file, the hold-off that the chunks are there to avoid.
class OneStatementCopy
{
public:
    // The whole clean-up runs here, so a finished object already holds the expected rows and the
    // timing. The copy must be made after the fixture is filled and before the pass under test
    // changes it. The connection name is fixed, so two of these objects must not live at once: the
    // second would replace the first one's connection.
    OneStatementCopy(const QString &path, const QString &cutOff, int keep)
        : m_connection(QStringLiteral("one-statement"))
    {
        const QString copy = path + QStringLiteral(".one-statement");
        // QFile::copy refuses to overwrite, so a file left under this name would make the copy
        // fail.
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QElapsedTimer clock;
        for (const QString &sql : OneStatementCleanup::statements(cutOff, keep)) {
            // The clock restarts for each statement, because the file is free again between two of
            // them; the longest one counts, not the sum.
            clock.start();
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
            m_longestMs = std::max(m_longestMs, clock.elapsed());
        }
    }
    ~OneStatementCopy()
    {
        // The connection is fetched without opening it, and the temporary handle is gone at the
        // end of the line. removeDatabase needs that, since no handle or query may still use the
        // connection.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    qint64 longestStatementMs() const { return m_longestMs; }
    QStringList uids(const QString &table, const QString &rows) const
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.exec(uidsSql(table, rows));
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
    // Shared by the copy and the database under test, so both sides list their uids with the same
    // filter and order and can be compared as plain lists.
    static QString uidsSql(const QString &table, const QString &rows)
    {
        return QStringLiteral("select uid from %1 where %2 order by uid").arg(table, rows);
    }

private:
    QString m_connection;
    qint64 m_longestMs = 0;
};

QStringList uids(DetectDataDB &db, const QString &table, const QString &rows)
{
    return column(db, OneStatementCopy::uidsSql(table, rows));
}

// Log rows of classes 1, 4 and 5 in turn, at `distinct` different minutes
// in a scrambled order, every `untimedEvery`-th row (when positive) without
// a time.
QString logRowsSql(int rows, int distinct, int untimedEvery)
{
    // Row i runs from 0 to rows - 1. The blank in "i % 3" matters: without it arg() would take the
    // text for a placeholder. With untimedEvery 0 the test "0 > 0" is false, so every row gets a
    // time. With 3000 rows and 10 distinct minutes, class 1 gets 1000 rows, 100 at each minute.
    return QStringLiteral(
               "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
               "insert into warningtable (class, message, time) select "
               "(case i % 3 when 0 then '1' when 1 then '4' else '5' end), 'm', "
               "(case when %3 > 0 and i % %3 = 0 then null "
               "else datetime('2019-03-01', '+' || ((i * 7919) % %2) || ' minutes') end) from n")
        .arg(rows - 1)
        .arg(distinct)
        .arg(untimedEvery);
}

const QString AllRows = QStringLiteral("1 = 1");
// The station's rows are recognised by their time alone, so no fixture row may carry
// StationWriter::Time.
const QString StationRows = QStringLiteral("time = ") + DataBaseSql::sqlLiteral(QLatin1String(StationWriter::Time));
// In SQL "not" binds looser than "=" but tighter than "and", so this can be joined to a class
// condition without brackets. A row without a time matches neither this filter nor StationRows, as
// comparing null gives null.
const QString FixtureRows = QStringLiteral("not ") + StationRows;

} // namespace

// Checks the clean-up at three levels: the two DetectDataDB calls, a whole pass on a worker
// thread, and the main window with its settings. Where ties or missing times make the expected
// rows hard to list, OneStatementCopy supplies them from a copy of the same file.
class tst_Retention : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void trimLogClass_data();
    void trimLogClass();
    void trimMatchesOneStatement_data();
    void trimMatchesOneStatement();
    void deleteDataBefore_data();
    void deleteDataBefore();
    void deleteMatchesOneStatement_data();
    void deleteMatchesOneStatement();
    void passTouchesOnlyWhatItIsGiven_data();
    void passTouchesOnlyWhatItIsGiven();
    void passBesideStation();
    void passStopsWhenInterrupted_data();
    void passStopsWhenInterrupted();
    void windowRunsConfiguredPass_data();
    void windowRunsConfiguredPass();

private:
    void fillLargeFixture(int rows);
    void keptNewestLogs(const OneStatementCopy &expected, const QString &logClass, int keep);
    void runPass(const QString &cutOff, int keep);

    // The fixture and the database under test are two connections to one file inside this folder,
    // so the folder has to outlive both.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

// Qt Test calls this before every test function and again for every data row, so each row starts
// with a fresh folder and fixture.
void tst_Retention::init()
{
    m_folder = std::make_unique<QTemporaryDir>(scratchTemplate(QStringLiteral("tst_retention")));
    QVERIFY(m_folder->isValid());
    m_fixture = std::make_unique<FixtureDb>(m_folder->path());
    QVERIFY(m_fixture->isValid());
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_Retention::cleanup()
{
    // Both connections are closed before the folder goes, because QTemporaryDir deletes its files
    // when it is destroyed and an open file can block that.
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
    // Needs more than one round of deleting: 1733 - 41 = 1692 rows have to go.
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
    // Read before the trim, since the expected rows are the tail of this list. With 5 rows and 3
    // kept, mid(2) drops the two oldest. The minutes differ within a class, so comparing times is
    // enough to identify rows.
    const QStringList before = logTimes(*m_db, logClass);
    const QStringList otherBefore = logTimes(*m_db, other);

    QVERIFY(m_db->trimLogClass(logClass, keep));

    QCOMPARE(logTimes(*m_db, logClass), QStringList(before.mid(rows - kept)));
    QCOMPARE(logTimes(*m_db, other), otherBefore);
    QCOMPARE(logTimes(*m_db, 5).size(), 5);
}

void tst_Retention::trimMatchesOneStatement_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("distinctTimes");
    QTest::addColumn<int>("untimedEvery");
    QTest::addColumn<int>("keep");

    // Class 1 has 1000 rows in ten groups of 100 equal times. Keeping 150 takes the newest group
    // whole and 50 rows of the next, so uid has to decide which.
    QTest::newRow("kept rows end inside a tie") << 3000 << 10 << 0 << 150;
    QTest::newRow("chunks end inside ties") << 30000 << 7 << 0 << 2500;
    QTest::newRow("rows without a time are the oldest") << 3000 << 500 << 10 << 200;
    // Every second row lacks a time, which leaves class 1 with 500 timed and 500 untimed rows.
    // Keeping 700 takes all timed rows and 200 of the others.
    QTest::newRow("kept rows end among those without a time") << 3000 << 100 << 2 << 700;
    QTest::newRow("none kept") << 3000 << 100 << 5 << 0;
    QTest::newRow("one kept") << 3000 << 100 << 5 << 1;
    QTest::newRow("more kept than there are") << 3000 << 100 << 5 << 5000;
}

// The chunked trim leaves exactly the rows that one statement ordering by
// time and uid leaves, whatever ties and rows without a time there are.
void tst_Retention::trimMatchesOneStatement()
{
    QFETCH(int, rows);
    QFETCH(int, distinctTimes);
    QFETCH(int, untimedEvery);
    QFETCH(int, keep);

    execAll(*m_fixture, {logRowsSql(rows, distinctTimes, untimedEvery)});
    // Copied before the trims below, so both methods start from the same rows. Class 5 is never
    // trimmed here and must come out whole in the comparison of all uids.
    const OneStatementCopy expected(m_fixture->path(), QString(), keep);

    QVERIFY(m_db->trimLogClass(1, keep));
    QVERIFY(m_db->trimLogClass(4, keep));

    const QString table = QStringLiteral("warningtable");
    QCOMPARE(uids(*m_db, table, AllRows), expected.uids(table, AllRows));
    // Class 1 takes rows 0, 3, 6 and so on, which is rows / 3 rounded up: 1000 of 3000. With keep
    // 5000 the minimum is those 1000, so nothing may be deleted.
    QCOMPARE(count(*m_db, QStringLiteral("select count(*) from warningtable where class = '1'")),
             std::min(keep, (rows + 2) / 3));
}

void tst_Retention::deleteDataBefore_data()
{
    QTest::addColumn<QString>("cutOff");
    QTest::addColumn<QStringList>("kept");

    // A bare date sorts before the same date followed by a time, so 2019-03-01 00:00:00 is not
    // before the cut-off and stays.
    QTest::newRow("a date keeps the whole day")
        << QStringLiteral("2019-03-01") << QStringList(ProductionFixture.mid(4));
    QTest::newRow("a row at the cut-off stays")
        << QStringLiteral("2019-03-01 12:30:00") << QStringList(ProductionFixture.mid(5));
    QTest::newRow("nothing before") << QStringLiteral("2018-01-01") << ProductionFixture;
    QTest::newRow("everything before") << QStringLiteral("2020-01-01") << QStringList();
    // Compared as text, 00:00:00 on 28 February sorts before this cut-off and 23:59:59 after it,
    // which leaves the last five records. If the quote ended the literal, the condition would hold
    // for every row and nothing would be left.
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

void tst_Retention::deleteMatchesOneStatement_data()
{
    QTest::addColumn<QString>("cutOff");

    QTest::newRow("inside a tie") << QStringLiteral("2019-03-01 10:00:00");
    QTest::newRow("between two times") << QStringLiteral("2019-03-01 10:30:00");
    QTest::newRow("a date before all") << QStringLiteral("2019-03-01");
    QTest::newRow("after all") << QStringLiteral("2020-01-01");
}

// Over many chunks, with ties and records without a time, the chunked
// delete leaves exactly what the one statement leaves.
void tst_Retention::deleteMatchesOneStatement()
{
    QFETCH(QString, cutOff);

    // The 20000 records fall on 20 full hours from 00:00 to 19:00, with every seventh record
    // untimed. The cut-off 10:00:00 thus equals the time of a whole group, while 10:30:00 lies
    // between two groups.
    execAll(*m_fixture, {QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 19999) "
        "insert into wftable (time, model, pic) select "
        "(case when i % 7 = 0 then null "
        "else datetime('2019-03-01', '+' || ((i * 7919) % 20) || ' hours') end), "
        "'M', zeroblob(100) from n")});
    const OneStatementCopy expected(m_fixture->path(), cutOff, -1);

    QVERIFY(m_db->deleteDataBefore(cutOff));

    const QString table = QStringLiteral("wftable");
    QCOMPARE(uids(*m_db, table, AllRows), expected.uids(table, AllRows));
}

void tst_Retention::passTouchesOnlyWhatItIsGiven_data()
{
    QTest::addColumn<QString>("cutOff");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("recordsKept");
    QTest::addColumn<int>("logsKept");

    // Has to equal the number of log rows per class that the test function inserts.
    const int allLogs = 1201;
    QTest::newRow("both") << QStringLiteral("2019-03-01") << 3 << 4 << 3;
    QTest::newRow("records only") << QStringLiteral("2019-03-01") << -1 << 4 << allLogs;
    // A null cut-off leaves the records alone and keep -1 leaves the logs alone, whereas keep 0 is
    // a real request that empties classes 1 and 4.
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
    // The worker uses the same DetectDataDB object as the test. A pass that went through answers
    // with an empty result. The checks return from runPass alone, so a caller goes on after a
    // failure here.
    PassRunner runner(m_db.get());
    runner.start(cutOff, keep);
    QVERIFY(runner.wait(120000));
    QVERIFY(runner.answered());
    QCOMPARE(runner.result(), QString());
}

void tst_Retention::fillLargeFixture(int rows)
{
    execAll(*m_fixture, largeFixtureSql(rows));
}

// A pass deleting hundreds of thousands of rows holds the station's writes
// off for far less than one statement doing the same work holds the file,
// keeps exactly the rows that statement keeps, and keeps every row the
// station wrote meanwhile.
void tst_Retention::passBesideStation()
{
    const int rows = 200000;
    const QString cutOff = QStringLiteral("2020-01-01");
    const int keep = 1000;
    fillLargeFixture(rows);
    // Made before the station starts, so the copy holds fixture rows alone and its timing is not
    // disturbed by another writer.
    const OneStatementCopy expected(m_fixture->path(), cutOff, keep);

    StationWriter station(m_fixture->path());
    // The station starts before the pass and finishes after it, so its writes span the whole pass.
    station.start();
    QElapsedTimer pass;
    pass.start();
    runPass(cutOff, keep);
    const qint64 passMs = pass.elapsed();
    station.finish();

    qInfo("pass over %d records and %d log rows: %lld ms; %d station writes, longest wait "
          "%lld ms, longest write %lld ms; one statement held the file %lld ms",
          rows, rows, passMs, station.written(), station.longestWaitMs(),
          station.longestWriteMs(), expected.longestStatementMs());
    QCOMPARE(station.failures(), 0);
    QVERIFY(station.written() > 0);
    // The limit is taken from the same work measured in the same run, not from a fixed number of
    // milliseconds, so it moves with the speed of the machine.
    QVERIFY2(station.longestWriteMs() < expected.longestStatementMs(),
             qPrintable(QString::number(station.longestWriteMs())));
    // A station write counts as one row in each table, so both must hold exactly written() of them
    // after the pass.
    for (const QString &table : {QStringLiteral("wftable"), QStringLiteral("warningtable")})
        QCOMPARE(uids(*m_db, table, StationRows).size(), station.written());
    const QString records = QStringLiteral("wftable");
    QCOMPARE(uids(*m_db, records, FixtureRows), expected.uids(records, FixtureRows));
    // Class 5 is not trimmed, so its fixture rows must match exactly. In classes 1 and 4 station
    // rows may use up places among the kept ones, which is why they go through keptNewestLogs.
    const QString usage = FixtureRows + QStringLiteral(" and class = '5'");
    const QString logs = QStringLiteral("warningtable");
    QCOMPARE(uids(*m_db, logs, usage), expected.uids(logs, usage));
    for (const char *logClass : {"1", "4"})
        keptNewestLogs(expected, QLatin1String(logClass), keep);
}

// The fixture's log rows of the class that the pass kept are its newest,
// the station's rows written before the pass found its boundary took the
// place of the rest.
void tst_Retention::keptNewestLogs(const OneStatementCopy &expected, const QString &logClass,
                                   int keep)
{
    const QString table = QStringLiteral("warningtable");
    const QString ofClass = QStringLiteral("class = ") + DataBaseSql::sqlLiteral(logClass);
    const QString fixtureRows = ofClass + QStringLiteral(" and ") + FixtureRows;
    const QStringList all = expected.uids(table, fixtureRows);
    const QStringList kept = uids(*m_db, table, fixtureRows);
    const int stationRows = uids(*m_db, table, ofClass + QStringLiteral(" and ") + StationRows).size();
    // With keep 1000 and 30 station rows in the class, between 970 and 1000 fixture rows must
    // remain. The lower end applies if all 30 were there when the boundary was found; later ones
    // push nothing out.
    QVERIFY2(kept.size() <= keep && kept.size() >= keep - stationRows,
             qPrintable(QStringLiteral("%1 kept, %2 from the station").arg(kept.size()).arg(stationRows)));
    // Both lists are in uid order, so the tail is the newest part as long as uid and time rise
    // together within a class of the large fixture.
    QCOMPARE(kept, all.mid(all.size() - kept.size()));
}

void tst_Retention::passStopsWhenInterrupted_data()
{
    QTest::addColumn<bool>("abortStatement");

    QTest::newRow("after its chunk") << false;
    QTest::newRow("statement aborted") << true;
}

// Shutdown asks the thread to stop and may abort the running statement: the
// pass ends before its work is done and leaves the file free for the station.
void tst_Retention::passStopsWhenInterrupted()
{
    QFETCH(bool, abortStatement);

    const int rows = 200000;
    fillLargeFixture(rows);
    const QString remaining = QStringLiteral("select count(*) from wftable");

    PassRunner runner(m_db.get());
    runner.start(QStringLiteral("2020-01-01"), 0);
    // Waits until some records are gone, so that the stop reaches a pass that is already deleting
    // and not one that has yet to begin.
    QTRY_VERIFY(count(*m_db, remaining) < rows);
    runner.stop();
    if (abortStatement)
        m_db->interruptAll();
    QVERIFY(runner.wait(120000));
    // Records left over show that the pass gave up early. A failed count gives -1 and does not
    // pass either.
    QVERIFY(count(*m_db, remaining) > 0);
    QSqlQuery station(m_fixture->database());
    // "begin immediate" takes SQLite's write lock at once, so it succeeds only if the pass left no
    // write transaction open. A plain "begin" would put the locking off and show nothing.
    QVERIFY2(station.exec(QStringLiteral("begin immediate")), qPrintable(station.lastError().text()));
    QVERIFY(station.exec(QStringLiteral("rollback")));
}

// The window test's production records: 40 days old, then 10 days old.
const QStringList &windowRecords()
{
    // Computed once, so that the data function and the test function see the same times. Two calls
    // of the clock could differ by a second and break the comparison.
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
    // Thirty days lies between the two record ages, so the 40-day-old record goes and the
    // 10-day-old one stays.
    QTest::newRow("both") << QByteArray("[General]\ncleanupDays=30\nlogKeep=2\n") << recent << 2;
    QTest::newRow("records only") << QByteArray("[General]\ncleanupDays=30\n") << recent << 6;
    // Zero days means that no records are deleted, not that all of them are.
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

    // The window is given no path, so its database is placed in the program's own folder, apart
    // from the fixture made by init(). Records, logs and settings have to be in place before the
    // window is built.
    FixtureDb beside(QCoreApplication::applicationDirPath());
    QVERIFY(beside.isValid());
    addRecords(beside, windowRecords());
    for (int logClass : {1, 4, 5})
        addLogs(beside, logClass, scrambled(6));
    const IniFile ini(settings);
    {
        // The block destroys the window before the file is opened again for checking. While
        // waiting, QTRY_COMPARE_WITH_TIMEOUT keeps the event loop running, which the window's
        // delayed start of the pass needs. The message must match the window's text exactly.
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

// The window test needs a widget application, so the guiless variant would not do here.
QTEST_MAIN(tst_Retention)
#include "tst_retention.moc"
