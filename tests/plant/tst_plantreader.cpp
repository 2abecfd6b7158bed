/*
 * Runs one server for all tests and gives every test function and data row a new database on it.
 * The paging tests fill two line files with known records, send them to the plant through the
 * shipper, read both sides and compare them as the same tuples. The other tests ship nothing: they
 * look at what a failed open reports, at how a sleeping statement is ended from another thread or
 * through a job, and at what a connection does when the server stops and comes back. Tests that
 * read records must call the shipping step first, since a new database has no tables.
 */
#include "browse/productionrows.h"
#include "browse/resultpages.h"
#include "db/plantdatabase.h"
#include "db/plantrecords.h"
#include "db/plantschema.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "tests/support/fixturedb.h"
#include "tests/support/passwordfile.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shipperrun.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

// The viewer's reads over the plant's PostgreSQL against a real server: for
// a line shipped there, the same counts and pages as over the line's file.
class TestPlantReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every data row too, so a schema or records left by one row are
    // never seen by the next.
    void init();

    void pagesMatchLineFile_data();
    void pagesMatchLineFile();
    void allLinesHoldEveryLine();
    void saysWhatToDo_data();
    void saysWhatToDo();
    void cancelEndsRunningStatement();
    void cancelledJobEndsItsStatement();
    void reconnectsAfterRestart();

private:
    // Returns false after logging the reason, so callers wrap it in QVERIFY and stop before
    // comparing two empty sides.
    bool ship();

    std::unique_ptr<PlantCluster> m_cluster;
    // Address of the current test's database, replaced before each test or row.
    QString m_address;
    // The line files stay open after shipping because the tests read their expected counts and
    // pages from them.
    std::unique_ptr<FixtureDb> m_lineA;
    std::unique_ptr<FixtureDb> m_lineB;
};

namespace {

// Small enough to need many pages, and chosen so both endings occur: line A's 91 records make 13
// full pages, while line B's 61 make 8 full pages and one of 5.
constexpr int PageSize = 7;

// What a page shows of a record, and which record it is.
using ShownRow = std::tuple<qint64, QString, QString, double, double, QString>;

// Keeps the order of the rows, so comparing two results also compares their sorting. The uid in
// each tuple separates records that look alike otherwise.
QList<ShownRow> shownOf(const ProductionRows &page)
{
    QList<ShownRow> shown;
    for (const ProductionRows::Row &row : page.rows)
        shown << ShownRow{row.uid, row.time, row.model, row.correlate, row.diameter, row.channel};
    return shown;
}

// A line's records every `minutes`, three models, from 1 March on, and two
// records in one second, which only their keys tell apart.
bool fillLine(FixtureDb &line, int records, int minutes)
{
    // With 90 records 40 minutes apart the last falls on 3 March at 11:20; with 60 records an hour
    // apart it falls on 3 March at 11:00. The periods used by the tests are chosen around these
    // ends.
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0));
    return line.addRecords(records, [&](int index) {
               const QDateTime time = first.addSecs(qint64(index) * minutes * 60);
               // Index 0, 3, 6 and so on are NG; the others alternate by parity, so index 1 is M1,
               // index 2 is M0 and index 4 is M0 again.
               FixtureDb::Record record(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                        index % 3 == 0 ? QStringLiteral("NG")
                                                       : QStringLiteral("M%1").arg(index % 2));
               record.correlate = 0.5 + index / 1000.0;
               record.channel = index % 4;
               return record;
           })
        && line.addRecord(FixtureDb::Record(QStringLiteral("2026-03-01 12:00:00"))) > 0;
}

ProductionRows fileRows(const FixtureDb &line, const BoundStatement &statement)
{
    QSqlQuery query(line.database());
    // Must be set before the query runs. One pass is enough here, unlike on the plant side, which
    // walks its result several times.
    query.setForwardOnly(true);
    query.prepare(statement.text);
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        qWarning("the file's page could not be read: %s", qPrintable(query.lastError().text()));
    return ProductionRows::read(query);
}

// Gives -1 when the query fails, which can't be mistaken for the 0 of a selection without records.
qint64 fileCount(const FixtureDb &line, const RecordSelection &selection)
{
    QSqlQuery query(line.database());
    query.prepare(QStringLiteral("select count(*) from wftable where ") + selection.condition());
    for (const QVariant &value : selection.boundValues())
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

// A plant page: its rows as the production page reads them, the line of
// each and the key the next page continues after.
struct PlantPage
{
    ProductionRows rows;
    QStringList lines;
    PlantRecords::Key last;
};

// On failure the page comes back without rows after a warning, so callers that step through pages
// stop there and the comparison with the file shows the difference.
PlantPage plantPage(PlantDatabase &plant, const BoundStatement &statement)
{
    PlantPage page;
    // The callback goes over one result three times: for the line names, for the rows, and for the
    // last record's key. All of it has to happen inside the callback, while the query is at hand.
    const bool ran = plant.runPrepared(statement.text, statement.values, [&page](QSqlQuery &query) {
        while (query.next())
            page.lines << query.value(QStringLiteral("line")).toString();
        // The loop above left the query past its end. Without going back before the first row, the
        // reader would find nothing.
        query.seek(QSql::BeforeFirstRow);
        page.rows = ProductionRows::read(query);
        // An empty result has no last record, so the key stays as constructed and must not be used
        // to ask for a next page.
        if (query.last())
            page.last = PlantRecords::keyOf(query);
    });
    if (!ran)
        qWarning("the plant's page could not be read: %s", qPrintable(statement.text));
    return page;
}

// Every page of `records`, stepping from the first to the next until one is empty.
QList<PlantPage> plantPages(PlantDatabase &plant, const PlantRecords &records)
{
    QList<PlantPage> pages{plantPage(plant, records.firstPage(PageSize))};
    // Each step continues from the key of the page before, and the condition guarantees that page
    // had rows and thus a key. A full last page is followed by one more read, which comes back
    // empty.
    while (!pages.last().rows.rows.isEmpty())
        pages << plantPage(plant, records.pageAfter(pages.last().last, PageSize));
    // The loop ends on an empty page, which isn't part of the result. With no records at all this
    // removes the first page and leaves an empty list.
    pages.removeLast();
    return pages;
}

// The pages of `records` read each by its number, as a jump to a page reads them.
QList<PlantPage> numberedPages(PlantDatabase &plant, const PlantRecords &records, int pages)
{
    QList<PlantPage> read;
    // Pages count from 0, so page 2 starts at offset 14. The caller sets how many are read; a page
    // past the end is kept as an empty one.
    for (int page = 0; page < pages; ++page)
        read << plantPage(plant, records.pageAt(page * PageSize, PageSize));
    return read;
}

// The same over a line's file, through the viewer's own page statements.
QList<ProductionRows> filePages(const FixtureDb &line, const RecordSelection &selection)
{
    ResultPages pages(selection);
    QList<ProductionRows> read;
    // Has no condition because the only way out is the empty page that ends the records.
    for (int offset = 0;; offset += PageSize) {
        const ProductionRows page = fileRows(line, pages.pageStatement(offset, PageSize));
        if (page.rows.isEmpty())
            return read;
        // Each page is reported before the statement for the next offset is requested, in the
        // order a user paging forward would cause.
        pages.pageShown(offset, page);
        read << page;
    }
}

} // namespace

void TestPlantReader::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    // A failure here makes Qt Test skip the test functions, so none of them runs without a server.
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
}

void TestPlantReader::init()
{
    m_address = m_cluster->createDatabase();
}

// Two lines whose records meet at some of the same seconds, shipped.
bool TestPlantReader::ship()
{
    m_lineA = std::make_unique<FixtureDb>();
    m_lineB = std::make_unique<FixtureDb>();
    // Line A has a record every 40 minutes and line B every 60, so they meet every two hours. At
    // 12:00 on 1 March each line has two records: its regular one, index 18 in A and 12 in B, and
    // the extra one.
    if (!fillLine(*m_lineA, 90, 40) || !fillLine(*m_lineB, 60, 60))
        return false;
    ShipperRun shipper(m_address, {{QStringLiteral("A"), m_lineA->path()},
                                   {QStringLiteral("B"), m_lineB->path()}});
    QString errors;
    // Anything but 0 from the shipper counts as failure; its own error text goes to the log.
    if (shipper.once(&errors) != 0) {
        qWarning("the shipper failed: %s", qPrintable(errors));
        return false;
    }
    return true;
}

void TestPlantReader::pagesMatchLineFile_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // The shift's hours; invalid times for the whole day.
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QString>("model");

    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime last(QDate(2026, 3, 3), QTime(23, 59, 59));
    QTest::newRow("whole period") << first << last << QTime() << QTime() << QString();
    QTest::newRow("part of a day") << first.addSecs(3 * 3600) << first.addSecs(20 * 3600)
                                   << QTime() << QTime() << QString();
    // The end is given to the last second of the hour before, so this shift and the overnight one
    // below share no second.
    QTest::newRow("day shift") << first << last << QTime(8, 0) << QTime(19, 59, 59)
                               << QString();
    QTest::newRow("overnight shift, one model")
        << first << last << QTime(20, 0) << QTime(7, 59, 59) << QStringLiteral("NG");
    // Starts after the last record of both lines. Both sides must then give a count of 0 and no
    // pages.
    QTest::newRow("no record") << last.addDays(1) << last.addDays(2) << QTime() << QTime() << QString();
}

void TestPlantReader::pagesMatchLineFile()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QString, model);
    QVERIFY(ship());
    PlantDatabase plant(PlantAddress::parse(m_address));
    QVERIFY2(plant.open(), qPrintable(plant.problem()));
    // An empty model in the data row means no restriction by model, which the selection takes as
    // an absent value rather than an empty text.
    const std::optional<QString> chosen = model.isEmpty() ? std::nullopt : std::optional(model);
    const RecordSelection selection = RecordSelection::production(Period(start, end, ShiftHours(from, to)), chosen);
    for (const auto &[name, line] : {std::pair{QStringLiteral("A"), m_lineA.get()},
                                     std::pair{QStringLiteral("B"), m_lineB.get()}}) {
        const PlantRecords records(selection, name);
        const BoundStatement count = records.countStatement();
        QString problem;
        QCOMPARE(plant.fetchCount(count.text, count.values, &problem), fileCount(*line, selection));
        // Both counts use -1 for a failure, so two failed reads would compare equal. The empty
        // problem text rules that out.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QList<PlantPage> plantRead = plantPages(plant, records);
        const QList<ProductionRows> fileRead = filePages(*line, selection);
        // Must come before the loop: a difference ends the test here, so the loop can index both
        // lists by the same number.
        QCOMPARE(plantRead.size(), fileRead.size());
        // Reads one page more than the file has, to see that a jump past the end finds nothing.
        const QList<PlantPage> numbered = numberedPages(plant, records, fileRead.size() + 1);
        for (int i = 0; i < plantRead.size(); ++i) {
            QCOMPARE(shownOf(plantRead.at(i).rows), shownOf(fileRead.at(i)));
            // Holds only if every row of the page names this line, so no record of the other line
            // slipped in.
            QCOMPARE(plantRead.at(i).lines.count(name), plantRead.at(i).lines.size());
            QCOMPARE(shownOf(numbered.at(i).rows), shownOf(fileRead.at(i)));
        }
        QVERIFY(numbered.last().rows.rows.isEmpty());
    }
}

// All lines: the sum of the lines' counts, and their pages hold every record
// of every line once, in the order of time, then line.
void TestPlantReader::allLinesHoldEveryLine()
{
    QVERIFY(ship());
    PlantDatabase plant(PlantAddress::parse(m_address));
    QVERIFY2(plant.open(), qPrintable(plant.problem()));
    const RecordSelection selection = RecordSelection::production(
        Period(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 4), QTime(0, 0))));
    const PlantRecords all(selection, std::nullopt);
    const BoundStatement count = all.countStatement();
    // The expected total comes from the files, independent of the plant: with all records in the
    // period it is 91 + 61 = 152, read in 22 pages of which the last has 5.
    const qint64 expected = fileCount(*m_lineA, selection) + fileCount(*m_lineB, selection);
    QCOMPARE(plant.fetchCount(count.text, count.values), expected);

    QList<std::pair<QString, QString>> seen;   // time, line
    QSet<QString> records;
    for (const PlantPage &page : plantPages(plant, all)) {
        for (int i = 0; i < page.rows.rows.size(); ++i) {
            const ProductionRows::Row &row = page.rows.rows.at(i);
            seen << std::pair{row.time, page.lines.at(i)};
            // The line is part of the key because both files number their records on their own,
            // and the same uid can occur in each.
            records << page.lines.at(i) + QLatin1Char('/') + QString::number(row.uid);
        }
    }
    QCOMPARE(qint64(seen.size()), expected);
    // The list and the set having the expected size together means that no record is missing and
    // none was read twice, such as at a page boundary inside one second.
    QCOMPARE(qint64(records.size()), expected);
    // Pairs compare by time and then by line. The time is text, but year first and with fixed
    // widths, so its text order is its time order.
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QVERIFY(seen.contains(std::pair{QStringLiteral("2026-03-01 12:00:00"), QStringLiteral("A")}));
    QVERIFY(seen.contains(std::pair{QStringLiteral("2026-03-01 12:00:00"), QStringLiteral("B")}));

    // A page by its number, either way round, holds the records a step to it holds.
    for (const PlantRecords::Order order : {PlantRecords::Order::OldestFirst, PlantRecords::Order::NewestFirst}) {
        const PlantRecords ordered(selection, std::nullopt, order);
        const QList<PlantPage> stepped = plantPages(plant, ordered);
        const QList<PlantPage> numbered = numberedPages(plant, ordered, stepped.size());
        for (int i = 0; i < stepped.size(); ++i) {
            QCOMPARE(shownOf(numbered.at(i).rows), shownOf(stepped.at(i).rows));
            // The tuples don't hold the line, so two records of different lines could pass as the
            // same without this.
            QCOMPARE(numbered.at(i).lines, stepped.at(i).lines);
        }
    }

    QStringList names;
    plant.runPrepared(PlantRecords::linesStatement(), {}, [&names](QSqlQuery &query) {
        while (query.next())
            names << query.value(0).toString();
    });
    QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TestPlantReader::saysWhatToDo_data()
{
    QTest::addColumn<QString>("passwords");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("message");

    // Marks rows that leave the password file as it is. An empty text is different: it puts a file
    // without entries in place.
    const QString keep = QStringLiteral("keep");
    // An empty address stands for the row's own database. It can't be written here, because this
    // function runs before the database of any row is created.
    QTest::newRow("wrong password") << QStringLiteral("127.0.0.1:*:*:plant:wrong") << QString()
                                    << QString() << QStringLiteral("拒绝了用户 plant 的密码");
    QTest::newRow("no password") << QString() << QString() << QString()
                                 << QStringLiteral("没有用户 plant 的密码");
    QTest::newRow("server unreachable") << keep << QStringLiteral("postgresql://plant@127.0.0.1:1/plant")
                                        << QString() << QStringLiteral("无法连接工厂数据库服务器 127.0.0.1:1");
    QTest::newRow("no such database") << keep << QStringLiteral("postgresql://plant@127.0.0.1:%1/gone").arg(m_cluster->port())
                                      << QString() << QStringLiteral("工厂数据库 gone 不存在");
    QTest::newRow("no schema") << keep << QString() << QString()
                               << QStringLiteral("还没有产线记录的表：请先运行 rimscan-ship");
    QTest::newRow("newer schema") << keep << QString()
                                  << QStringLiteral("CREATE TABLE plant_schema (version integer); "
                                                    "INSERT INTO plant_schema VALUES (99)")
                                  << QStringLiteral("结构版本 99 比本程序");
    // This row and the one above need the program's schema version to lie strictly between 1 and
    // 99.
    QTest::newRow("older schema") << keep << QString()
                                  << QStringLiteral("CREATE TABLE plant_schema (version integer); "
                                                    "INSERT INTO plant_schema VALUES (1)")
                                  << QStringLiteral("结构版本 1 比本程序（版本 %1）旧：请先运行新版本的 rimscan-ship")
                                         .arg(PlantSchema::Version);
}

void TestPlantReader::saysWhatToDo()
{
    QFETCH(QString, passwords);
    QFETCH(QString, address);
    QFETCH(QString, schema);
    QFETCH(QString, message);
    if (!schema.isEmpty()) {
        QSqlDatabase db = m_cluster->connect(m_address, QStringLiteral("schema"));
        QVERIFY(QSqlQuery(db).exec(schema));
        db.close();
    }
    // Done outside the block so that the connection object is gone first; Qt warns about removing
    // a connection still in use. For rows without a schema the name is unknown and the call does
    // nothing.
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    // Declared before the database and kept to the end of the test, so the file is there when the
    // connection is opened.
    std::optional<PasswordFile> file;
    if (passwords != QLatin1String("keep"))
        file.emplace(passwords);
    PlantDatabase plant(PlantAddress::parse(address.isEmpty() ? m_address : address));
    QVERIFY(!plant.open());
    QVERIFY2(plant.problem().contains(message), qPrintable(plant.problem()));
    // The refused password itself must not appear in the message shown to the user.
    QVERIFY(!plant.problem().contains(QLatin1String("wrong")));
}

// A stop request cancels a statement the server is running on another
// thread's connection, long before it would end.
void TestPlantReader::cancelEndsRunningStatement()
{
    PlantDatabase plant(PlantAddress::parse(m_address));
    // Starts as true so that only the result of the interrupted call can make it false.
    bool ran = true;
    QString error;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        ran = plant.runPrepared(QStringLiteral("SELECT pg_sleep(600)"), {},
                                [&error](QSqlQuery &query) { error = query.lastError().text(); });
    }));
    reader->start();
    const QString running = QStringLiteral(
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'");
    // Waits until the server reports the sleep, so the interruption meets a running statement and
    // not one still to be sent. This count runs on the test's thread while the reader's is
    // blocked.
    QTRY_COMPARE_WITH_TIMEOUT(plant.fetchCount(running, {}), qint64(1), 20000);
    plant.interruptAll();
    // The wait is shorter than the 30 second statement limit. That matters because PostgreSQL
    // words a timeout as a cancelled statement too, so the text checked below could not tell the
    // two apart.
    QTRY_VERIFY_WITH_TIMEOUT(reader->isFinished(), 20000);
    QVERIFY(!ran);
    QVERIFY2(error.contains(QLatin1String("canceling statement")), qPrintable(error));
}

// A job over the plant that is cancelled ends its statement on the server at
// once, long before the statement's time limit would.
void TestPlantReader::cancelledJobEndsItsStatement()
{
    constexpr int PatienceMs = 20000;
    // If the limit were shorter than the patience, the server could end the sleep by itself and
    // the test would pass without any cancelling.
    static_assert(PatienceMs < PlantDatabase::StatementTimeoutMs);
    // Needed before the spy is made, so it can store the outcome it receives as a signal argument.
    qRegisterMetaType<Job::Outcome>();
    PlantDatabase plant(PlantAddress::parse(m_address));
    JobRunner runner(&plant);
    // Declared after the database and the runner it points to, so it is destroyed before them.
    JobThread thread(&plant, &runner, QStringLiteral("plant reader"));
    bool answered = false;
    Job *job = thread.run(
        JobSpec{QStringLiteral("sleep"), QString(), false, 0},
        [](JobContext &context) {
            const QSqlQuery slept =
                context.database()->fetchDetached(QStringLiteral("SELECT pg_sleep(600)"), {});
            // A statement cut short is no answer.
            if (context.isStopped())
                context.fail(QString());
            return slept.isActive();
        },
        [&answered](bool) { answered = true; });
    // Attaching the spy after the start loses nothing in practice: the job can't end by itself
    // while its statement sleeps.
    QSignalSpy ended(job, &Job::ended);
    const QString running = QStringLiteral(
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'");
    QTRY_COMPARE_WITH_TIMEOUT(plant.fetchCount(running, {}), qint64(1), PatienceMs);
    job->cancel();
    QVERIFY(ended.wait(PatienceMs));
    QCOMPARE(ended.first().first().value<Job::Outcome>(), Job::Outcome::Cancelled);
    // Asked once, without polling: when the job reports its end, the statement must already be
    // gone from the server.
    QCOMPARE(plant.fetchCount(running, {}), qint64(0));
    QVERIFY(!answered);
}

// A restarted server drops the connections: the first statement after it
// fails, the next connects again, with its time limit, and the server's
// identity tells the restart.
void TestPlantReader::reconnectsAfterRestart()
{
    PlantDatabase plant(PlantAddress::parse(m_address));
    const QString one = QStringLiteral("SELECT 1");
    // Nothing was opened explicitly; the first statement makes the connection, and the identity
    // below is read from it.
    QCOMPARE(plant.fetchCount(one, {}), qint64(1));
    const QString before = plant.serverIdentity();
    QVERIFY(!before.isEmpty());
    QVERIFY(m_cluster->stopServer());
    QString problem;
    // This statement meets the dropped connection and has to fail with -1 and a reason instead of
    // hanging or giving 0.
    QCOMPARE(plant.fetchCount(one, {}, &problem), qint64(-1));
    QVERIFY2(problem.contains(QStringLiteral("连接已断开")),
             qPrintable(problem));
    QVERIFY(plant.serverIdentity().isEmpty());
    QVERIFY(m_cluster->startServer());
    // Each try is a new statement and so a new chance to connect, which allows for a server that
    // isn't ready at once.
    QTRY_COMPARE_WITH_TIMEOUT(plant.fetchCount(one, {}), qint64(1), 20000);
    QVERIFY(plant.serverIdentity() != before);
    QString timeout;
    // The limit belongs to a session and is lost with the old connection, so this shows it was set
    // again on the new one. PostgreSQL displays 30000 ms as 30s. If the statement fails, the text
    // stays empty and the comparison fails.
    plant.runPrepared(QStringLiteral("SELECT current_setting('statement_timeout')"), {}, [&timeout](QSqlQuery &query) {
        if (query.next())
            timeout = query.value(0).toString();
    });
    QCOMPARE(timeout, QStringLiteral("30s"));
}

// Needs no display, but still creates an application object, whose event loop the signal spy and
// the polling waits depend on.
QTEST_GUILESS_MAIN(TestPlantReader)
#include "tst_plantreader.moc"
