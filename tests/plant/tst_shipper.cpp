/*
 * Runs the shipper over small line files and a real PostgreSQL server, then compares what the
 * plant holds with what the files hold. A test fills one or more line files, starts a shipper over
 * them, either for one pass with once() or following until stopped, and reads the plant back
 * through a separate connection. Each test gets a database of its own on one shared server, so
 * generations, roll-ups and schema versions start from nothing. The connection is kept by name and
 * has to be dropped between tests, and before the server is stopped, or later reads would go to
 * the wrong or a dead session.
 */
#include "db/plantschema.h"
#include "tests/support/fixturedb.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shipperrun.h"
#include "tests/support/stationwriter.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

// rimscan-ship against a real PostgreSQL server: every line's records in
// the plant exactly once, whatever happens to the shipper or the server.
class TestShipper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shipsLinesWhileStationsWrite();
    void resumesExactlyAfterKills();
    void resumesAfterServerRestart();
    void replacedFileStartsGeneration_data();
    void replacedFileStartsGeneration();
    void shipsPicturesBySetting_data();
    void shipsPicturesBySetting();
    void keepsStationValues();
    void shipsValuesAsStored_data();
    void shipsValuesAsStored();
    void refusedRecordStopsItsLineOnly_data();
    void refusedRecordStopsItsLineOnly();
    void keepsItsOwnDays();
    void upgradeCountsShippedHours();
    void shipsShiftsAsTheyChange();
    void refusesNewerSchema();
    void saysWhyItCannotShip_data();
    void saysWhyItCannotShip();

private:
    QSqlDatabase plant();
    QSet<qint64> plantUids(const QString &table, const QString &line, int generation = 1);
    qint64 plantCount(const QString &statement);
    void compareWithLine(const QString &line, const FixtureDb &file);
    static QSet<qint64> lineUids(const FixtureDb &file, const QString &table);
    void compareHoursWithRows();
    QMap<QString, QString> plantShifts(const QString &line, int generation);
    static QMap<QString, qint64> dayCounts(QSqlQuery &query);
    static bool fillLine(FixtureDb &file, int records, int firstDay = 1);
    static bool sameValue(const QVariant &shipped, const QVariant &expected);

    // One server for the whole run, made in initTestCase(); the tests stop and restart this one
    // rather than start their own.
    std::unique_ptr<PlantCluster> m_cluster;
    // Address of the current test's database, replaced by init(). The shippers and plant() both
    // take it, so they meet in the same database.
    QString m_address;
};

namespace {

// Name under which Qt keeps the test's own connection to the plant. Having just one name lets
// plant() find it again and cleanup() drop it.
const QString PlantConnection = QStringLiteral("test-plant");
// Long enough to be interrupted part way. At the 30 seconds between records of fillLine() it spans
// a little over ten days, so the day and hour roll-ups are compared over many keys too.
constexpr int LargeLine = 30000;

} // namespace

// Qt Test calls this once, before the first test. A failed check here keeps the tests from
// running, so they may take the server for granted.
void TestShipper::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
}

// Runs before each test and each data row, so a row never sees the records an earlier row shipped
// under the same line name.
void TestShipper::init()
{
    m_address = m_cluster->createDatabase();
}

// Runs after a failed test as well. The next test uses the same connection name with another
// address, and an open leftover would make plant() read the previous database. The queries of a
// test are locals and are gone by now, as removeDatabase() needs.
void TestShipper::cleanup()
{
    QSqlDatabase::removeDatabase(PlantConnection);
}

// Gives the open connection if there is one and otherwise connects to the current address. Polling
// tests can thus call it many times a second without a new session each time.
QSqlDatabase TestShipper::plant()
{
    // Asked first because database() on an unknown name only prints a warning and gives an invalid
    // connection.
    if (QSqlDatabase::contains(PlantConnection)) {
        QSqlDatabase db = QSqlDatabase::database(PlantConnection);
        if (db.isOpen())
            return db;
    }
    return m_cluster->connect(m_address, PlantConnection);
}

// The keys the plant holds of one line and one generation of its file. A query that fails leaves a
// warning and an empty set, so a comparison with a filled line fails with the server's reason in
// the log.
QSet<qint64> TestShipper::plantUids(const QString &table, const QString &line, int generation)
{
    QSqlQuery query(plant());
    // The table name goes into the text because SQL placeholders stand for values, not for
    // identifiers.
    query.prepare(QStringLiteral("SELECT uid FROM %1 WHERE line = ? AND generation = ?").arg(table));
    query.addBindValue(line);
    query.addBindValue(generation);
    QSet<qint64> uids;
    if (!query.exec())
        qWarning() << query.lastError().text();
    while (query.next())
        uids.insert(query.value(0).toLongLong());
    return uids;
}

// The first value of the statement's first row, or -1 when it fails or has no row. The waiting
// tests rely on -1: a table the shipper has not created yet, or a server still starting, counts as
// "not there yet" and the wait goes on. A sum over no rows is NULL and reads as 0.
qint64 TestShipper::plantCount(const QString &statement)
{
    QSqlQuery query(plant());
    if (!query.exec(statement) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// The same keys from the line's side, read through the fixture's own connection. While a station
// still writes, two calls may differ, so callers stop the writers first.
QSet<qint64> TestShipper::lineUids(const FixtureDb &file, const QString &table)
{
    QSqlQuery query(file.database());
    query.exec(QStringLiteral("SELECT uid FROM %1").arg(table));
    QSet<qint64> uids;
    while (query.next())
        uids.insert(query.value(0).toLongLong());
    return uids;
}

// The rows of a query of a day or an hour, a model and a count, by both.
QMap<QString, qint64> TestShipper::dayCounts(QSqlQuery &query)
{
    // The key is both columns with a blank between, as in "2026-03-01 M1". A key that comes twice
    // keeps only its last count, so the query has to return each day or hour and model once.
    QMap<QString, qint64> counts;
    while (query.next())
        counts.insert(query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString(),
                      query.value(2).toLongLong());
    return counts;
}

// Adds records 30 seconds apart from midnight of a day in March 2026, then one log for every ten
// of them. Record 7 is NG at 00:03:30 and record 8 is M2 at 00:04:00. A second call on the same
// file starts again at midnight of its first day while the keys go on rising, so key order and
// time order can differ. False if either part fails.
bool TestShipper::fillLine(FixtureDb &file, int records, int firstDay)
{
    return file.addRecords(records, [firstDay](int index) {
        const QDateTime time(QDate(2026, 3, firstDay), QTime(0, 0));
        FixtureDb::Record record(time.addSecs(index * 30).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                 index % 7 == 0 ? QStringLiteral("NG") : QStringLiteral("M%1").arg(index % 3));
        // A picture for each record, NG or not, so that what reaches the plant depends on the
        // shipper's setting alone. The letter changes with the index, so neighbouring records have
        // different pictures.
        record.pic = QByteArray(64, char('a' + index % 26));
        return record;
    }) && file.transaction([&file, records]() {
        // Integer division: 50 records bring 5 logs and fewer than 10 bring none. The seconds wrap
        // at 60, so a large line has many logs with equal times that only their keys tell apart.
        for (int i = 0; i < records / 10; ++i)
            file.addLog(QString::number(i % 3 + 1), QStringLiteral("log %1").arg(i),
                        QStringLiteral("2026-03-01 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
    });
}

// Per line, both tables and the roll-up (by day and model) hold exactly the line's records.
void TestShipper::compareWithLine(const QString &line, const FixtureDb &file)
{
    // Expects a line with one generation: plantUids() reads generation 1 by default, and the
    // roll-up queries below do not tell generations apart. The file must be at rest and the plant
    // caught up, since nothing here waits. A failed check returns from this function only; the
    // calling test goes on, already marked as failed.
    const QSet<qint64> records = lineUids(file, QStringLiteral("wftable"));
    QCOMPARE(plantUids(QStringLiteral("plant_production"), line), records);
    QCOMPARE(plantUids(QStringLiteral("plant_logs"), line), lineUids(file, QStringLiteral("warningtable")));
    QSqlQuery inPlant(plant());
    // to_char gives the date the same ten characters that substr(time, 1, 10) cuts from the line's
    // text, so both maps have equal keys.
    inPlant.prepare(QStringLiteral("SELECT to_char(day, 'YYYY-MM-DD'), model, records FROM plant_day_counts "
                                   "WHERE line = ?"));
    inPlant.addBindValue(line);
    QVERIFY(inPlant.exec());
    QSqlQuery inLine(file.database());
    // A record without a model is counted under the empty text, on both sides, so NULL models do
    // not drop out of the comparison.
    QVERIFY(inLine.exec(QStringLiteral("SELECT substr(time, 1, 10), coalesce(model, ''), count(*) "
                                       "FROM wftable GROUP BY 1, 2")));
    QCOMPARE(dayCounts(inPlant), dayCounts(inLine));
    // The hour is the first 13 characters of the time, such as "2026-03-01 07", and is compared as
    // it stands, without a conversion.
    inPlant.prepare(QStringLiteral("SELECT hour, model, records FROM plant_hour_counts WHERE line = ?"));
    inPlant.addBindValue(line);
    QVERIFY(inPlant.exec());
    QVERIFY(inLine.exec(QStringLiteral("SELECT substr(time, 1, 13), coalesce(model, ''), count(*) "
                                       "FROM wftable GROUP BY 1, 2")));
    QCOMPARE(dayCounts(inPlant), dayCounts(inLine));
}

// The hour roll-up holds the plant's own rows, counted by line, hour and model.
void TestShipper::compareHoursWithRows()
{
    // Compares the plant with itself, over all lines and generations, so it also works after a
    // file was replaced, where no single file holds the records. The line name is joined to the
    // hour to fit the three columns dayCounts() reads.
    QSqlQuery rollup(plant());
    QVERIFY(rollup.exec(QStringLiteral("SELECT line || ' ' || hour, model, records FROM plant_hour_counts")));
    QSqlQuery rows(plant());
    QVERIFY(rows.exec(QStringLiteral("SELECT line || ' ' || substr(time, 1, 13), coalesce(model, ''), count(*) "
                                     "FROM plant_production GROUP BY 1, 2")));
    const QMap<QString, qint64> counted = dayCounts(rows);
    // Two empty maps would be equal, so an empty plant has to fail here first.
    QVERIFY(!counted.isEmpty());
    QCOMPARE(dayCounts(rollup), counted);
}

// The shifts of a line's generation as "name" = "start-end".
QMap<QString, QString> TestShipper::plantShifts(const QString &line, int generation)
{
    // Keyed by name, so two shifts of the same name would show as one. A shift whose start or end
    // is NULL joins to NULL and shows as an empty text.
    QSqlQuery query(plant());
    query.prepare(QStringLiteral("SELECT name, starttime || '-' || endtime FROM plant_shifts "
                                 "WHERE line = ? AND generation = ?"));
    query.addBindValue(line);
    query.addBindValue(generation);
    QMap<QString, QString> shifts;
    if (!query.exec())
        qWarning() << query.lastError().text();
    while (query.next())
        shifts.insert(query.value(0).toString(), query.value(1).toString());
    return shifts;
}

// Three lines with a backlog of 200, 400 and 600 records are shipped while their stations keep
// writing. The order is fill, write, ship, stop the writers, then compare, because only a file at
// rest has a fixed set of keys.
void TestShipper::shipsLinesWhileStationsWrite()
{
    FixtureDb lines[3];
    // Declared after the files, so the writers are destroyed before the files they write to, also
    // when a check ends the test early.
    std::unique_ptr<StationWriter> stations[3];
    QMap<QString, QString> settings;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(fillLine(lines[i], 200 * (i + 1)));
        settings.insert(QStringLiteral("L%1").arg(i), lines[i].path());
        stations[i] = std::make_unique<StationWriter>(lines[i].path(), StationWriter::Flush::Never,
                                                      StationWriter::Stamp::Now);
        stations[i]->setRowsPerSecond(50);
        stations[i]->start();
    }
    ShipperRun shipper(m_address, settings, {{QStringLiteral("pollMs"), QStringLiteral("100")}});
    shipper.startFollowing();
    // The backlog lies wholly in March 2026 and, compared as texts, sorts before '2026-04'. More
    // than 30 later rows therefore mean that records written by the stations are arriving, not
    // just the backlog.
    QTRY_VERIFY_WITH_TIMEOUT(
        plantCount(QStringLiteral("SELECT count(*) FROM plant_production WHERE time > '2026-04'")) > 30,
        60000);
    // The writers have to report no failed write: the shipper reads the same files and must not
    // keep a station from storing its records.
    for (auto &station : stations) {
        station->finish();
        QCOMPARE(station->failures(), 0);
    }
    for (int i = 0; i < 3; ++i) {
        const QString line = QStringLiteral("L%1").arg(i);
        // Read after the writers have finished, so the number no longer grows while the plant
        // catches up.
        const int expected = lineUids(lines[i], QStringLiteral("wftable")).size();
        QTRY_COMPARE_WITH_TIMEOUT(plantUids(QStringLiteral("plant_production"), line).size(), expected,
                                  60000);
        // Waited for separately: the production rows being complete says nothing about the logs,
        // and compareWithLine() takes both tables as they are.
        QTRY_COMPARE_WITH_TIMEOUT(plantUids(QStringLiteral("plant_logs"), line).size(),
                                  lineUids(lines[i], QStringLiteral("warningtable")).size(), 60000);
        compareWithLine(line, lines[i]);
    }
    // Equal tables would also come from a shipper that ended after its last row; it has to be
    // still following.
    QVERIFY(shipper.isFollowing());
}

// A kill lands anywhere, inside a chunk's transaction or between two; the
// next run continues from the keys the plant holds.
void TestShipper::resumesExactlyAfterKills()
{
    FixtureDb line;
    QVERIFY(fillLine(line, LargeLine));
    ShipperRun shipper(m_address, {{QStringLiteral("A"), line.path()}},
                       {{QStringLiteral("shipPictures"), QStringLiteral("all")}});
    const QString shipped = QStringLiteral("SELECT count(*) FROM plant_production");
    // Killed early enough in the line that a loaded machine's slower test
    // process still finds records left to ship after the last kill.
    for (int kill = 1; kill <= 3; ++kill) {
        shipper.startFollowing();
        // The kills come once at least 3000, 6000 and 9000 of the 30000 records are visible.
        // Another session sees only committed rows, so what is counted here survives the kill.
        QTRY_VERIFY_WITH_TIMEOUT(plantCount(shipped) >= LargeLine * kill / 10, 60000);
        shipper.kill();
    }
    // Without records left over, the last run would have nothing to resume and the comparison
    // would prove little.
    QVERIFY(plantCount(shipped) < LargeLine);
    // One pass has to ship the whole rest and end with exit code 0. Rows lost or counted twice
    // around a kill would show in the keys or the roll-ups compared next.
    QCOMPARE(shipper.once(), 0);
    compareWithLine(QStringLiteral("A"), line);
}

// The same shipper process has to live through a server stop and start, and to ship the rest
// without being started again.
void TestShipper::resumesAfterServerRestart()
{
    FixtureDb line;
    QVERIFY(fillLine(line, LargeLine));
    ShipperRun shipper(m_address, {{QStringLiteral("A"), line.path()}},
                       {{QStringLiteral("shipPictures"), QStringLiteral("all")}});
    shipper.startFollowing();
    const QString shipped = QStringLiteral("SELECT count(*) FROM plant_production");
    // The server is stopped only after the first rows are committed, so the restart falls into a
    // transfer under way rather than before it.
    QTRY_VERIFY_WITH_TIMEOUT(plantCount(shipped) > 0, 60000);
    // Qt goes on calling a connection open after its server has gone, so plant() would keep
    // handing out the dead one. Removed here, it is made anew by the first count after the
    // restart.
    QSqlDatabase::removeDatabase(PlantConnection);
    QVERIFY(m_cluster->stopServer());
    QVERIFY(m_cluster->startServer());
    // Counts that fail while the server comes up give -1, which just prolongs the wait. The longer
    // limit leaves room for the shipper to reconnect.
    QTRY_COMPARE_WITH_TIMEOUT(plantCount(shipped), qint64(LargeLine), 120000);
    QVERIFY(shipper.isFollowing());
    compareWithLine(QStringLiteral("A"), line);
}

void TestShipper::replacedFileStartsGeneration_data()
{
    QTest::addColumn<int>("newRecords");
    QTest::addColumn<bool>("alongside");
    // A copy moved over the path is another file, however many keys it has.
    QTest::newRow("larger file moved over it") << 300 << true;
    // A file deleted and written anew may get the old one's inode back; its
    // keys, lower than those shipped, still tell it from the old one.
    QTest::newRow("smaller file written anew") << 50 << false;
}

// Ships a file, puts another in its place and ships again. The plant has to keep the first file's
// records as generation 1 and take the new file's as generation 2, although keys of both files
// overlap.
void TestShipper::replacedFileStartsGeneration()
{
    QFETCH(int, newRecords);
    QFETCH(bool, alongside);
    QTemporaryDir folder;
    auto first = std::make_unique<FixtureDb>(folder.path());
    QVERIFY(fillLine(*first, 100));
    const QString path = first->path();
    ShipperRun shipper(m_address, {{QStringLiteral("A"), path}});
    QCOMPARE(shipper.once(), 0);
    // Taken now because the first file is out of reach by its path once it is replaced.
    const QSet<qint64> firstUids = lineUids(*first, QStringLiteral("wftable"));

    std::unique_ptr<FixtureDb> second;
    if (alongside) {
        second = std::make_unique<FixtureDb>();
        // Dated from the 10th while the first file holds the 1st, so no hour belongs to both
        // generations and the roll-up rows cannot fall on the same key.
        QVERIFY(fillLine(*second, newRecords, 10));
        // rename() puts the new file at the path in one step, while the first fixture still has
        // its own file open. The two files therefore exist at once and cannot share an inode.
        QVERIFY(::rename(QFile::encodeName(second->path()).constData(),
                         QFile::encodeName(path).constData()) == 0);
    } else {
        // The first fixture has to go before the second is made: both use the same folder and so
        // the same file path, and only a freed inode can be given out again.
        first.reset();
        second = std::make_unique<FixtureDb>(folder.path());
        QVERIFY(fillLine(*second, newRecords, 10));
    }
    // The same settings and path as in the first pass, so the shipper has only the file and what
    // the plant holds to tell that the line's file is another one.
    QCOMPARE(shipper.once(), 0);
    QCOMPARE(plantUids(QStringLiteral("plant_production"), QStringLiteral("A"), 1), firstUids);
    QCOMPARE(plantUids(QStringLiteral("plant_production"), QStringLiteral("A"), 2).size(), newRecords);
    QCOMPARE(plantCount(QStringLiteral("SELECT max(generation) FROM plant_lines WHERE line = 'A'")),
             qint64(2));
    // The roll-up adds up over both generations: 100 and 300 make 400 in the first row, 100 and 50
    // make 150 in the second.
    QCOMPARE(plantCount(QStringLiteral("SELECT sum(records) FROM plant_day_counts")),
             qint64(firstUids.size() + newRecords));
    compareHoursWithRows();
}

void TestShipper::shipsPicturesBySetting_data()
{
    // The second column lists the models whose records keep their picture, in alphabetical order
    // as the query joins them.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shippedModels");
    QTest::newRow("default") << QString() << QStringLiteral("NG");
    QTest::newRow("none") << QStringLiteral("none") << QString();
    QTest::newRow("ng") << QStringLiteral("ng") << QStringLiteral("NG");
    QTest::newRow("all") << QStringLiteral("all") << QStringLiteral("M0,M1,M2,NG");
}

// The pictures shipped are the line's bytes, of the records the setting names.
void TestShipper::shipsPicturesBySetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, shippedModels);
    FixtureDb line;
    QVERIFY(fillLine(line, 100));
    QMap<QString, QString> settings;
    // The default row leaves the key out altogether, so that it is the shipper's own default that
    // is tested.
    if (!setting.isEmpty())
        settings.insert(QStringLiteral("shipPictures"), setting);
    ShipperRun shipper(m_address, {{QStringLiteral("A"), line.path()}}, settings);
    QCOMPARE(shipper.once(), 0);
    QSqlQuery models(plant());
    // Of 100 records, 15 are NG (0, 7, up to 98) and the rest spread over M0, M1 and M2. With no
    // picture shipped the aggregate is NULL, which reads as the empty text the "none" row expects.
    QVERIFY(models.exec(QStringLiteral("SELECT string_agg(DISTINCT model, ',' ORDER BY model) "
                                       "FROM plant_production WHERE pic IS NOT NULL")));
    QVERIFY(models.next());
    QCOMPARE(models.value(0).toString(), shippedModels);
    QSqlQuery pictures(plant());
    QVERIFY(pictures.exec(QStringLiteral("SELECT uid, pic FROM plant_production WHERE pic IS NOT NULL")));
    QSqlQuery original(line.database());
    original.prepare(QStringLiteral("SELECT pic FROM wftable WHERE uid = ?"));
    while (pictures.next()) {
        // Each exec() starts the positional values over, so the statement prepared once takes the
        // next key here.
        original.addBindValue(pictures.value(0));
        QVERIFY(original.exec() && original.next());
        QCOMPARE(pictures.value(1).toByteArray(), original.value(0).toByteArray());
    }
}

// Texts with the characters the copy stream escapes, NULLs, fractions and
// bytes arrive as the station stored them.
void TestShipper::keepsStationValues()
{
    // It also holds a backslash followed by N, which PostgreSQL's text copy format reads as NULL
    // when it stands unescaped as a whole field; here it has to stay part of the text.
    const QString awkward = QStringLiteral("a\tb\\c\td\ne\r\"'\\N 产线");
    FixtureDb line;
    FixtureDb::Record record(QStringLiteral("2026-05-01 08:00:00"), awkward);
    // 0.9375 and 432.5 have exact binary forms, so a difference would come from the transfer, not
    // from rounding in the test.
    record.correlate = 0.9375;
    record.diameter = 432.5;
    record.hight = QVariant();
    record.detecttime = awkward;
    record.pic = QByteArray::fromHex("00090a5c0d4e");
    QVERIFY(line.addRecord(record) > 0);
    QVERIFY(line.addLog(QStringLiteral("1"), awkward, QVariant()) > 0);
    // The awkward text serves as the line's name too, so it has to survive the shipper's settings
    // as well as the copy.
    ShipperRun shipper(m_address, {{awkward, line.path()}},
                       {{QStringLiteral("shipPictures"), QStringLiteral("all")}});
    QString errors;
    QVERIFY2(shipper.once(&errors) == 0, qPrintable(errors));
    QSqlQuery production(plant());
    QVERIFY(production.exec(QStringLiteral(
        "SELECT line, model, detecttime, correlate, diameter, hight, pic FROM plant_production")));
    QVERIFY(production.next());
    QCOMPARE(production.value(0).toString(), awkward);
    QCOMPARE(production.value(1).toString(), awkward);
    QCOMPARE(production.value(2).toString(), awkward);
    QCOMPARE(production.value(3).toDouble(), 0.9375);
    QCOMPARE(production.value(4).toDouble(), 432.5);
    QVERIFY(production.value(5).isNull());
    QCOMPARE(production.value(6).toByteArray(), QByteArray::fromHex("00090a5c0d4e"));
    QSqlQuery logs(plant());
    QVERIFY(logs.exec(QStringLiteral("SELECT message, time FROM plant_logs")));
    QVERIFY(logs.next());
    QCOMPARE(logs.value(0).toString(), awkward);
    QVERIFY(logs.value(1).isNull());
}

void TestShipper::shipsValuesAsStored_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("shipped");
    const double largest = std::numeric_limits<double>::max();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double infinity = std::numeric_limits<double>::infinity();
    const qint32 lowest = std::numeric_limits<qint32>::min();
    const qint32 highest = std::numeric_limits<qint32>::max();
    // 2^53 + 1, or 9007199254740993, is the first whole number a double cannot hold. As a key it
    // must arrive exactly; in a column of doubles it arrives as 9007199254740992.
    const qint64 beyondDoubles = (qint64(1) << 53) + 1;
    const QString empty(QLatin1String(""));
    // Characters that take two, three and four bytes in UTF-8; the last is also a surrogate pair
    // in Qt's UTF-16 strings.
    const QString nonAscii = QStringLiteral("轮毂 Ø-\U0001F6DE");
    QByteArray everyByte(256, '\0');
    for (int i = 0; i < everyByte.size(); ++i)
        everyByte[i] = char(i);
    QTest::newRow("lowest channel") << "channel" << QVariant(lowest) << QVariant(lowest);
    QTest::newRow("highest channel") << "channel" << QVariant(highest) << QVariant(highest);
    QTest::newRow("no channel") << "channel" << QVariant() << QVariant();
    QTest::newRow("largest double") << "correlate" << QVariant(largest) << QVariant(largest);
    QTest::newRow("smallest double") << "diameter" << QVariant(smallest) << QVariant(smallest);
    QTest::newRow("negative fraction") << "hight" << QVariant(-0.1) << QVariant(-0.1);
    QTest::newRow("infinity") << "correlate" << QVariant(infinity) << QVariant(infinity);
    QTest::newRow("minus infinity") << "hight" << QVariant(-infinity) << QVariant(-infinity);
    // The line holds these as texts; the server reads them as numbers.
    QTest::newRow("NaN as a text") << "correlate" << QVariant(QStringLiteral("NaN"))
                                   << QVariant(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("infinity as a text") << "diameter" << QVariant(QStringLiteral("Infinity")) << QVariant(infinity);
    QTest::newRow("whole number in a double") << "diameter" << QVariant(beyondDoubles)
                                              << QVariant(double(beyondDoubles));
    QTest::newRow("empty model") << "model" << QVariant(empty) << QVariant(empty);
    QTest::newRow("no model") << "model" << QVariant() << QVariant();
    QTest::newRow("non-ASCII model") << "model" << QVariant(nonAscii) << QVariant(nonAscii);
    // The plant keeps times as text, so a time given as a number has to arrive as its digits.
    QTest::newRow("number as a time") << "time" << QVariant(20260301) << QVariant(QStringLiteral("20260301"));
    QTest::newRow("every byte in a picture") << "pic" << QVariant(everyByte) << QVariant(everyByte);
    QTest::newRow("key beyond doubles") << "uid" << QVariant(beyondDoubles) << QVariant(beyondDoubles);
}

// A value arrives as the number, text or bytes the station stored: the
// extremes of each column's type, NULL apart from empty, texts beyond ASCII.
void TestShipper::shipsValuesAsStored()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, shipped);
    const QString lineName = QStringLiteral("产线 Ø");
    FixtureDb line;
    FixtureDb::Record record(QStringLiteral("2026-05-01 08:00:00"));
    record.pic = QByteArray("picture");
    QVERIFY(line.addRecord(record) > 0);
    QSqlQuery update(line.database());
    // Written with plain SQL after the record was added, which lets a row put a value of any type
    // into a column, the key included. No WHERE is needed: the file holds just this record.
    QVERIFY(update.prepare(QStringLiteral("UPDATE wftable SET %1 = ?").arg(column)));
    update.addBindValue(stored);
    QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
    ShipperRun shipper(m_address, {{lineName, line.path()}},
                       {{QStringLiteral("shipPictures"), QStringLiteral("all")}});
    QString errors;
    QVERIFY2(shipper.once(&errors) == 0, qPrintable(errors));
    QSqlQuery production(plant());
    QVERIFY(production.exec(QStringLiteral("SELECT line, %1 FROM plant_production").arg(column)));
    QVERIFY(production.next());
    QCOMPARE(production.value(0).toString(), lineName);
    QVERIFY2(sameValue(production.value(1), shipped),
             qPrintable(QStringLiteral("shipped %1, expected %2")
                            .arg(production.value(1).toString(), shipped.toString())));
}

// Doubles are the same number (NaN is NaN, and signs count); NULL is only NULL.
bool TestShipper::sameValue(const QVariant &shipped, const QVariant &expected)
{
    // Checked first, because a NULL converts to 0 or to an empty text and would otherwise pass for
    // a stored one.
    if (shipped.isNull() || expected.isNull())
        return shipped.isNull() == expected.isNull();
    if (expected.userType() != QMetaType::Double)
        return shipped == expected;
    const double value = shipped.toDouble();
    const double wanted = expected.toDouble();
    // NaN is unequal even to itself and needs its own test. The sign is compared apart because 0.0
    // == -0.0 is true.
    return std::isnan(wanted) ? std::isnan(value) : value == wanted && std::signbit(value) == std::signbit(wanted);
}

// A value the plant cannot store holds its line at the record before it,
// said with its key; the other lines ship all they have.
void TestShipper::refusedRecordStopsItsLineOnly_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    const QVariant text(QStringLiteral("left"));
    QTest::newRow("in the first chunk") << 20 << 20 << "channel" << text;
    // Full chunks before and after it: the line stops just before its chunk.
    QTest::newRow("between full chunks") << 1200 << 5000 << "channel" << text;
    QTest::newRow("fraction in an integer") << 20 << 20 << "channel" << QVariant(2.5);
    // 2^31 is 2147483648, one more than the largest value of a four-byte integer.
    QTest::newRow("integer out of range") << 20 << 20 << "channel" << QVariant(qint64(1) << 31);
    // The length is given because a NUL would otherwise end the string after the M. PostgreSQL has
    // no way to store that character in a text.
    QTest::newRow("NUL in a text") << 20 << 20 << "model" << QVariant(QString::fromUtf16(u"M\0X", 3));
}

// Builds a line with one unacceptable record in the middle and a second line without any, ships
// both in one pass, and checks what arrived of each.
void TestShipper::refusedRecordStopsItsLineOnly()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    FixtureDb broken;
    FixtureDb sound;
    QVERIFY(fillLine(broken, before));
    // Added as a normal record and spoilt by the update below, which SQLite takes because its
    // column types do not bind the values stored.
    const qint64 refused = broken.addRecord(FixtureDb::Record(QStringLiteral("2026-03-02 00:00:00")));
    QVERIFY(refused > 0);
    QSqlQuery update(broken.database());
    QVERIFY(update.prepare(QStringLiteral("UPDATE wftable SET %1 = ? WHERE uid = ?").arg(column)));
    update.addBindValue(value);
    update.addBindValue(refused);
    QVERIFY(update.exec());
    // These records get higher keys than the refused one although their times start again on March
    // 1. Any of them in the plant would mean that the shipper had stepped over the refused record.
    QVERIFY(fillLine(broken, after));
    QVERIFY(fillLine(sound, 50));
    ShipperRun shipper(m_address, {{QStringLiteral("A"), broken.path()}, {QStringLiteral("B"), sound.path()}});
    QString errors;
    // One held line is enough for exit code 1, even though the other line is shipped completely.
    QCOMPARE(shipper.once(&errors), 1);
    QVERIFY2(errors.contains(QStringLiteral("产线 A：工厂数据库拒收了编号")), qPrintable(errors));
    compareWithLine(QStringLiteral("B"), sound);
    // The line's records up to its shipped key, without a gap, and none from the refused one on.
    const qint64 shipped = plantCount(QStringLiteral("SELECT shipped_uid FROM plant_lines WHERE line = 'A'"));
    // How far the line got is read from the plant, not fixed here, as it depends on where the
    // chunks end. It only has to lie before the refused key, and the rows have to agree with it.
    QVERIFY(shipped < refused);
    QSet<qint64> expected;
    for (const qint64 uid : lineUids(broken, QStringLiteral("wftable"))) {
        if (uid <= shipped)
            expected.insert(uid);
    }
    QCOMPARE(plantUids(QStringLiteral("plant_production"), QStringLiteral("A")), expected);
}

// Whole months before the first day kept go as partitions, the rest of the
// older days row by row, with their counts; the line keeps every record.
void TestShipper::keepsItsOwnDays()
{
    const QDate today = QDate::currentDate();
    constexpr int KeepDays = 40;
    FixtureDb line;
    // One record a day at noon, from today back to 119 days ago, so that counts of records are
    // counts of days.
    QVERIFY(line.addRecords(120, [today](int index) {
        return FixtureDb::Record(today.addDays(-index).toString(Qt::ISODate) + QStringLiteral(" 12:00:00"));
    }));
    ShipperRun shipper(m_address, {{QStringLiteral("A"), line.path()}},
                       {{QStringLiteral("plantKeepDays"), QString::number(KeepDays)}});
    QString errors;
    QVERIFY2(shipper.once(&errors) == 0, qPrintable(errors));
    const QString firstKept = today.addDays(-KeepDays).toString(Qt::ISODate);
    // Today and the 40 days before it are kept, which makes 41 records; the 79 older ones have to
    // go.
    QCOMPARE(plantCount(QStringLiteral("SELECT count(*) FROM plant_production")), qint64(KeepDays + 1));
    QCOMPARE(plantCount(QStringLiteral("SELECT count(*) FROM plant_production WHERE time < '%1'")
                            .arg(firstKept)),
             qint64(0));
    // The roll-ups have to shrink with the rows. Had only the rows been deleted, they would still
    // add up to 120.
    QCOMPARE(plantCount(QStringLiteral("SELECT sum(records) FROM plant_day_counts")), qint64(KeepDays + 1));
    QCOMPARE(plantCount(QStringLiteral("SELECT sum(records) FROM plant_hour_counts")), qint64(KeepDays + 1));
    // The oldest record is 79 days before the first kept day, more than any month is long, so its
    // month lies wholly before the days kept on whatever date the test runs.
    const QString oldMonth = PlantSchema::monthPartition(today.addDays(-119).toString(QStringLiteral("yyyy-MM")));
    QCOMPARE(plantCount(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = '%1'").arg(oldMonth)),
             qint64(0));
    const QString keptMonth = PlantSchema::monthPartition(today.toString(QStringLiteral("yyyy-MM")));
    QCOMPARE(plantCount(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = '%1'").arg(keptMonth)),
             qint64(1));
    QCOMPARE(lineUids(line, QStringLiteral("wftable")).size(), 120);
}

// A plant shipped by the version before the hour roll-up and the key-order
// indexes: the upgrade counts the rows already there, and the chunks after
// it add theirs.
void TestShipper::upgradeCountsShippedHours()
{
    FixtureDb line;
    QVERIFY(fillLine(line, 2000));
    ShipperRun shipper(m_address, {{QStringLiteral("A"), line.path()}});
    QCOMPARE(shipper.once(), 0);
    QSqlQuery previous(plant());
    // Takes a current plant back to the older state: what later versions added is dropped, and the
    // schema table is left with versions below 2 only. The 2000 rows shipped before stay in place.
    for (const char *statement : {"DROP TABLE plant_hour_counts", "DROP TABLE plant_shifts",
                                  "DROP INDEX plant_production_time", "DROP INDEX plant_logs_time",
                                  "DELETE FROM plant_schema WHERE version >= 2"})
        QVERIFY2(previous.exec(QLatin1String(statement)), qPrintable(previous.lastError().text()));
    // Dated from the 20th, clear of the first 2000 records, which end on the 1st. The new chunks
    // thus add hours of their own, and the older hours can come only from counting the rows
    // already there.
    QVERIFY(fillLine(line, 500, 20));
    QString errors;
    QVERIFY2(shipper.once(&errors) == 0, qPrintable(errors));
    QCOMPARE(plantCount(QStringLiteral("SELECT max(version) FROM plant_schema")), qint64(PlantSchema::Version));
    // 2000 counted by the upgrade and 500 added by the pass after it. An upgrade that left the old
    // rows out would give 500.
    QCOMPARE(plantCount(QStringLiteral("SELECT sum(records) FROM plant_hour_counts")), qint64(2500));
    compareWithLine(QStringLiteral("A"), line);
}

// The plant holds each generation's shift table as the line's file has it
// now: shipped with the first chunk, again when it changes with no new
// record, and a replaced file's own under its new generation.
void TestShipper::shipsShiftsAsTheyChange()
{
    QTemporaryDir folder;
    auto first = std::make_unique<FixtureDb>(folder.path());
    QVERIFY(fillLine(*first, 100));
    QVERIFY(first->addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00")) > 0);
    QVERIFY(first->addShift(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("08:00:00"), 0, 1) > 0);
    ShipperRun shipper(m_address, {{QStringLiteral("A"), first->path()}});
    QCOMPARE(shipper.once(), 0);
    const QMap<QString, QString> both{{QStringLiteral("早班"), QStringLiteral("08:00:00-20:00:00")},
                                      {QStringLiteral("夜班"), QStringLiteral("20:00:00-08:00:00")}};
    QCOMPARE(plantShifts(QStringLiteral("A"), 1), both);

    // A second shipper over the same file that keeps polling, while the first is kept for the
    // single pass at the end.
    ShipperRun following(m_address, {{QStringLiteral("A"), first->path()}},
                         {{QStringLiteral("pollMs"), QStringLiteral("100")}});
    // The shifts change after the following shipper's first chunk.
    QVERIFY(fillLine(*first, 10));
    following.startFollowing();
    // 110 rows mean that the ten new records are in the plant, so the changes below come with no
    // new record to carry them.
    QTRY_COMPARE_WITH_TIMEOUT(plantCount(QStringLiteral("SELECT count(*) FROM plant_production")), qint64(110),
                              60000);
    QSqlQuery changed(first->database());
    // One shift is changed and one deleted, so the plant has to drop shifts as well as update
    // them; merging in the new rows would leave the deleted one behind.
    QVERIFY(changed.exec(QStringLiteral("UPDATE wftimetable_2 SET endtime = '19:30:00' WHERE type = '早班'")));
    QVERIFY(changed.exec(QStringLiteral("DELETE FROM wftimetable_2 WHERE type = '夜班'")));
    // The map stands in parentheses because the commas in its braces would otherwise split the
    // macro's arguments.
    QTRY_COMPARE_WITH_TIMEOUT(plantShifts(QStringLiteral("A"), 1),
                              (QMap<QString, QString>{{QStringLiteral("早班"), QStringLiteral("08:00:00-19:30:00")}}),
                              60000);
    // Stopped before the file is replaced, so that the single pass below is the one to meet the
    // new file.
    following.kill();

    const QString path = first->path();
    first.reset();
    FixtureDb second(folder.path());
    QVERIFY(fillLine(second, 50, 10));
    QVERIFY(second.addShift(QStringLiteral("白班"), QStringLiteral("07:00:00"), QStringLiteral("19:00:00")) > 0);
    // The new file has to stand at the old path, or the shipper would find no file there instead
    // of a replaced one.
    QCOMPARE(second.path(), path);
    QCOMPARE(shipper.once(), 0);
    QCOMPARE(plantShifts(QStringLiteral("A"), 2),
             (QMap<QString, QString>{{QStringLiteral("白班"), QStringLiteral("07:00:00-19:00:00")}}));
    // The first generation keeps the one shift it had left; the new file's shift neither replaces
    // it nor is added to it.
    QCOMPARE(plantShifts(QStringLiteral("A"), 1).size(), 1);
}

void TestShipper::refusesNewerSchema()
{
    // The schema table is made by hand in the empty database, so the shipper meets a plant that
    // already claims version 99.
    QSqlQuery newer(plant());
    QVERIFY(newer.exec(QStringLiteral("CREATE TABLE plant_schema (version integer PRIMARY KEY, "
                                      "applied timestamptz NOT NULL DEFAULT now())")));
    QVERIFY(newer.exec(QStringLiteral("INSERT INTO plant_schema (version) VALUES (99)")));
    FixtureDb line;
    QVERIFY(fillLine(line, 10));
    ShipperRun shipper(m_address, {{QStringLiteral("A"), line.path()}});
    QString errors;
    QCOMPARE(shipper.once(&errors), 1);
    QVERIFY2(errors.contains(QStringLiteral("结构版本 99 比本程序")), qPrintable(errors));
    // Still just the table made above: the shipper has to refuse before it creates anything in a
    // plant it does not know.
    QCOMPARE(plantCount(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")),
             qint64(1));
}

// A password of "keep" leaves the environment's password file in use. Other values become the
// content of a new one, in libpq's form of host, port, database, user and password, and an empty
// value gives a file with no entry.
void TestShipper::saysWhyItCannotShip_data()
{
    QTest::addColumn<QString>("passwords");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("lineThere");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << QStringLiteral("127.0.0.1:*:*:plant:wrong") << true << true
                                    << QStringLiteral("拒绝了用户 plant 的密码");
    QTest::newRow("no password") << QString() << true << true << QStringLiteral("没有用户 plant 的密码");
    QTest::newRow("server unreachable") << QString() << false << true
                                        << QStringLiteral("无法连接工厂数据库服务器 127.0.0.1");
    QTest::newRow("line file missing") << QStringLiteral("keep") << true << false
                                       << QStringLiteral("产线数据库不存在");
}

// Each row breaks one condition for shipping and expects exit code 1 with a message that names the
// cause.
void TestShipper::saysWhyItCannotShip()
{
    QFETCH(QString, passwords);
    QFETCH(bool, reachable);
    QFETCH(bool, lineThere);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QByteArray kept = qgetenv("PGPASSFILE");
    if (passwords != QLatin1String("keep")) {
        const QString file = folder.filePath(QStringLiteral("pgpass"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(passwords.toUtf8() + '\n');
        out.close();
        // On Unix libpq ignores a password file that group or others may read, and the wrong
        // password would then be reported as a missing one.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(file));
    }
    FixtureDb line;
    QString address = m_address;
    // Only the port changes, to one where no server is expected, so the message still names the
    // same host.
    if (!reachable)
        address.replace(QStringLiteral(":%1/").arg(m_cluster->port()), QStringLiteral(":1/"));
    ShipperRun shipper(address, {{QStringLiteral("A"), lineThere ? line.path() : folder.filePath("gone.db")}});
    QString errors;
    const int exitCode = shipper.once(&errors);
    // Put back before the checks: a failed one returns at once, and later tests would be left
    // without their password.
    qputenv("PGPASSFILE", kept);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QCOMPARE(exitCode, 1);
    // SQLite creates a missing file when it opens one for writing, so a wrong path could pass for
    // an empty line. The shipper must not leave such a file.
    QVERIFY(!QFile::exists(folder.filePath("gone.db")));
}

// Gives the tests an event loop without a GUI, so they run on a machine with no display.
QTEST_GUILESS_MAIN(TestShipper)
#include "tst_shipper.moc"
