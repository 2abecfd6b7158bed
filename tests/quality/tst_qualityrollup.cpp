// A quality run with the per-day roll-up: whatever the file holds, and
// however the database changed since it was written, every figure is the
// one reading every record gives.
#include "db/addeddays.h"
#include "db/detectdatadb.h"
#include "quality/measureday.h"
#include "quality/qualitycheck.h"
#include "quality/qualitydata.h"
#include "quality/qualityrequest.h"
#include "stats/dayrollup.h"
#include "stats/rollupcheck.h"
#include "stats/statisticsrollup.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"
#include "tests/support/vmstepcounter.h"

#include <QtTest>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Fixed days well in the past, 1 to 6 May, so no run of the test can take one of them for today.
const QDate FirstDay(2024, 5, 1);
constexpr int Days = 6;
const QString Model = QStringLiteral("A");

QDateTime at(const QDate &day, const QTime &time)
{
    // UTC has no daylight saving gap, so every day and time used here exists on any machine.
    return QDateTime(day, time, Qt::UTC);
}

QString stamp(const QDate &day, const QTime &time)
{
    return at(day, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// A day of the model's records among other models' and NG's: values that
// drift and step, NULL, text, a number in text, and scores on both sides of
// any threshold; the same stamp now and then for several records.
void addDay(FixtureDb &fixture, const QDate &day, int records)
{
    for (int i = 0; i < records; ++i) {
        // Steps of 2711 seconds wrap past midnight about every 32 records, so rows are not written
        // in order of time: record 32 lands at 00:05:52. Odd seconds are rounded down, so record 1
        // is at 00:45:10.
        const QTime time = QTime(0, 0).addSecs(i * 2711 % 86400 / 2 * 2);
        // Of every five records three are the model's, one NG and one B, so a day of 300 holds 180
        // of the model.
        FixtureDb::Record record(stamp(day, time), i % 5 == 3 ? QStringLiteral("NG")
                                                   : i % 5 == 4 ? QStringLiteral("B")
                                                                : Model);
        // The first part stays within 11/7, about 1.57, either way, and the day adds an eighth for
        // each day of the month. On 1 May values reach from about 430.55 to 433.70, past both
        // limits of request().
        record.diameter = 432 + ((i * 37) % 23 - 11) / 7.0 + day.day() * 0.125;
        // The first match wins, so record 323, a multiple of 17 and 19, is NULL. "4.3e2" must
        // count as 430, "n/a" as unusable.
        if (i % 17 == 0)
            record.diameter = QVariant();
        else if (i % 19 == 0)
            record.diameter = QStringLiteral("4.3e2");
        else if (i % 23 == 0)
            record.diameter = QStringLiteral("n/a");
        // Scores run from 0.7 to 0.95 in steps of 0.025.
        record.correlate = i % 13 == 0 ? QVariant() : QVariant(0.7 + (i % 11) * 0.025);
        fixture.addRecord(record);
    }
}

bool exec(QSqlDatabase db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(statement);
    // Values are bound by position, so their order must be that of the question marks in the
    // statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    qWarning() << statement << query.lastError().text();
    return false;
}

// Runs `statement` on the roll-up file behind the viewer's back; its first
// value, or -1 when it failed.
qint64 onRollup(const QString &rollupFile, const QString &statement)
{
    const QString name = QStringLiteral("rollup-look");
    qint64 value = -1;
    {
        // The block ends the lives of the query and the handle before removeDatabase(), which Qt
        // requires: a connection still referenced there is reported as in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(rollupFile);
        QSqlQuery query(db);
        if (db.open() && query.exec(statement))
            value = query.next() ? query.value(0).toLongLong() : 0;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

qint64 storedReadings(const QString &rollupFile)
{
    return onRollup(rollupFile, QStringLiteral("select count(*) from day_readings"));
}

bool agrees(double actual, double expected)
{
    // Relative to the expected value; the floor makes an expected zero match practically only
    // zero.
    return std::abs(actual - expected) <= 1e-9 * std::max(std::abs(expected), 1e-300);
}

bool agrees(const std::optional<double> &actual, const std::optional<double> &expected)
{
    // Two absent values agree. One absent and one present never do, whatever the number.
    return actual.has_value() == expected.has_value() && (!actual || agrees(*actual, *expected));
}

// Every figure of two results, the subgroups' statistics to 1e-9, every
// count exactly.
QString difference(const QualityResult &actual, const QualityResult &expected)
{
    if (actual.records != expected.records || actual.unusable != expected.unusable
        || actual.belowLower != expected.belowLower || actual.aboveUpper != expected.aboveUpper)
        return QStringLiteral("counts %1/%2/%3/%4, expected %5/%6/%7/%8")
            .arg(actual.records).arg(actual.unusable).arg(actual.belowLower).arg(actual.aboveUpper)
            .arg(expected.records).arg(expected.unusable).arg(expected.belowLower)
            .arg(expected.aboveUpper);
    if (actual.subgroups.size() != expected.subgroups.size())
        return QStringLiteral("%1 subgroups, expected %2")
            .arg(actual.subgroups.size()).arg(expected.subgroups.size());
    for (int i = 0; i < actual.subgroups.size(); ++i) {
        const QualitySubgroup &a = actual.subgroups.at(i);
        const QualitySubgroup &e = expected.subgroups.at(i);
        // The minimum and maximum are picked from the values, so they must match exactly. Mean and
        // standard deviation are computed and may differ in their last digits.
        if (a.firstTime != e.firstTime || a.lastTime != e.lastTime || a.scored != e.scored
            || a.belowThreshold != e.belowThreshold || a.stats.count() != e.stats.count()
            || !agrees(a.stats.mean(), e.stats.mean()) || a.stats.min() != e.stats.min()
            || a.stats.max() != e.stats.max()
            || !agrees(a.stats.standardDeviation(), e.stats.standardDeviation()))
            return QStringLiteral("subgroup %1 (%2) differs").arg(i).arg(e.firstTime);
    }
    // Equal counts mean the same only over the same bins, so the lower edge and the width are
    // compared as well.
    if (actual.histogram.counts() != expected.histogram.counts()
        || actual.histogram.low() != expected.histogram.low()
        || actual.histogram.width() != expected.histogram.width())
        return QStringLiteral("the histograms differ");
    if (actual.ngShares.size() != expected.ngShares.size())
        return QStringLiteral("%1 NG shares, expected %2")
            .arg(actual.ngShares.size()).arg(expected.ngShares.size());
    for (int i = 0; i < actual.ngShares.size(); ++i) {
        const NgShare &a = actual.ngShares.at(i);
        const NgShare &e = expected.ngShares.at(i);
        if (a.hour != e.hour || a.records != e.records || a.ng != e.ng)
            return QStringLiteral("NG share of %1 differs").arg(e.hour);
    }
    // Empty means equal. The tests compare it with QString(), so a failure prints the first figure
    // that differs.
    return QString();
}

} // namespace

class TestQualityRollup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void warmRunIsTheColdRun_data();
    void warmRunIsTheColdRun();
    void warmRunReadsNoRowOfStoredDays();
    void changedDaysAreReadAgain_data();
    void changedDaysAreReadAgain();
    void checkFindsChangesInPlace_data();
    void checkFindsChangesInPlace();
    void cleanUpForgetsReadings();
    void overtakenRunStoresNothing();
    void garbledReadingsAreReadAgain_data();
    void garbledReadingsAreReadAgain();

private:
    QualityRequest request(const QDateTime &start, const QDateTime &end) const;
    QualityResult run(const QualityRequest &request, bool withRollup = true);
    QualityRequest wholeDays() const;

    // The folder is declared first and so destroyed last, after the fixture, the database and the
    // roll-up whose files lie in it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    std::shared_ptr<StatisticsRollup> m_rollup;
    QString m_rollupFile;
};

void TestQualityRollup::init()
{
    // Qt Test calls init() before every test function and every data row. The old objects are
    // released from the roll-up back to the fixture before the folder beneath them is replaced.
    m_rollup.reset();
    m_db.reset();
    m_fixture.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_fixture = std::make_unique<FixtureDb>(m_folder->filePath(QStringLiteral("station")));
    QVERIFY(m_fixture->transaction([&] {
        // The days grow from 300 to 500 records, 2,400 together, so mixing up two days shows in
        // the counts.
        for (int day = 0; day < Days; ++day)
            addDay(*m_fixture, FirstDay.addDays(day), 300 + 40 * day);
        // These two days follow the clock, since only the current date makes a day that can still
        // grow. They lie outside wholeDays().
        addDay(*m_fixture, QDate::currentDate().addDays(-1), 200);
        addDay(*m_fixture, QDate::currentDate(), 150);
    }));
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    m_rollupFile = m_folder->filePath(QLatin1String(DayRollup::FileName));
    // The folder is new, so the first run of each test finds no stored day and has to read the
    // records.
    m_rollup = std::make_shared<StatisticsRollup>(m_rollupFile);
}

QualityRequest TestQualityRollup::request(const QDateTime &start, const QDateTime &end) const
{
    QualityRequest request(Period(start, end), Model, QualityMeasure(QualityMeasure::Diameter));
    request.setTolerance(Tolerance(432.5, 431, 433.5));
    return request;
}

QualityRequest TestQualityRollup::wholeDays() const
{
    // The last second is included, so all six days are covered from end to end.
    return request(at(FirstDay, QTime(0, 0)), at(FirstDay.addDays(Days - 1), QTime(23, 59, 59)));
}

QualityResult TestQualityRollup::run(const QualityRequest &request, bool withRollup)
{
    // Without a roll-up the run reads every record. That is the reference the tests hold the other
    // runs against.
    QualityData work(request, withRollup ? m_rollup : nullptr);
    DirectJob job(m_db.get());
    const QualityResult result = job.run(work);
    if (job.failed)
        qWarning() << job.failure;
    return result;
}

void TestQualityRollup::warmRunIsTheColdRun_data()
{
    QTest::addColumn<QualityRequest>("first");
    QTest::addColumn<QualityRequest>("second");

    const QualityRequest whole = wholeDays();
    QTest::newRow("whole days") << whole << whole;
    // Copied from the request that fills the file, so what is stored under one tolerance and
    // threshold must serve another.
    QualityRequest otherLimits = whole;
    otherLimits.setTolerance(Tolerance(433, 432.25, 433.75));
    otherLimits.setScoreThreshold(91);
    QTest::newRow("another tolerance and score threshold") << whole << otherLimits;
    QualityRequest noTolerance = whole;
    noTolerance.setTolerance(Tolerance());
    QTest::newRow("no tolerance") << whole << noTolerance;
    QualityRequest score = whole;
    score.setTolerance(Tolerance());
    // The first request stores diameters only, so nothing kept for them may be taken for match
    // scores.
    score = QualityRequest(score.period(), Model, QualityMeasure(QualityMeasure::MatchScore));
    QTest::newRow("another measure of stored days") << whole << score;
    // From 13:30:01 on 2 May to 07:15 on 5 May only the 3rd and 4th are complete. The stored
    // figures of the two end days cover more than is asked for.
    const QualityRequest partial = request(at(FirstDay.addDays(1), QTime(13, 30, 1)),
                                           at(FirstDay.addDays(4), QTime(7, 15)));
    QTest::newRow("partial first and last days") << whole << partial;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QualityRequest today = request(at(yesterday, QTime(0, 0)),
                                         at(yesterday.addDays(1), QTime(23, 59, 59)));
    QTest::newRow("yesterday and today") << today << today;
    QualityRequest shift = whole;
    // The shift passes midnight, so it takes the end of one day and the beginning of the next. No
    // stored day can be used as a whole.
    shift = QualityRequest(Period(whole.period().start(), whole.period().end(),
                                  ShiftHours(QTime(20, 0), QTime(7, 59, 59))),
                           Model, whole.measure());
    QTest::newRow("a shift over several days") << whole << shift;
    QualityRequest counted = whole;
    // Seven records may span an hour or a day, so totals per hour would not be enough to form
    // these subgroups.
    counted.setSubgroupSize(7);
    QTest::newRow("subgroups of records") << whole << counted;
}

// The first run stores the days, the second takes them from the file (its
// tolerance, threshold or measure perhaps another): both give every figure
// of reading every record.
void TestQualityRollup::warmRunIsTheColdRun()
{
    QFETCH(QualityRequest, first);
    QFETCH(QualityRequest, second);

    const QualityResult cold = run(first, false);
    // Guards the comparisons below: two failed or empty runs would otherwise agree with each
    // other.
    QVERIFY(cold.records > 0);
    QCOMPARE(difference(run(first), cold), QString());
    // The same request again: the run before had to store the days, this one can take them from
    // the file.
    QCOMPARE(difference(run(first), cold), QString());
    QCOMPARE(difference(run(second), run(second, false)), QString());
}

// A warm run reads a fraction of the rows a cold one reads: only the day
// marks' few and today's.
void TestQualityRollup::warmRunReadsNoRowOfStoredDays()
{
    const QualityRequest whole = wholeDays();
    // Fills the roll-up, so that the warm measurement below does not include storing the days.
    run(whole);
    const auto steps = [&](bool withRollup) {
        VmStepCounter counter(m_db->database());
        run(whole, withRollup);
        // -1 marks a build that cannot count steps. It fails the check below on either side: warm
        // must not be negative, and a cold -1 is never above warm * 10.
        return counter.isCounting() ? counter.steps() : -1;
    };
    const qint64 cold = steps(false);
    const qint64 warm = steps(true);
    // The warm run must take less than a tenth of the cold run's steps: 50,000 cold would allow at
    // most 4,999 warm.
    QVERIFY2(warm >= 0 && warm * 10 < cold, qPrintable(QStringLiteral("%1 steps warm, %2 cold")
                                                           .arg(warm).arg(cold)));
}

void TestQualityRollup::changedDaysAreReadAgain_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");

    // 500 lies far above the upper limit of 433.5, so a run that misses the record is wrong in the
    // record count and in aboveUpper.
    QTest::newRow("a record added to a past day")
        << QStringLiteral("insert into wftable (time, model, diameter, correlate)"
                          " values (?, ?, 500, 0.5)")
        << QVariantList{stamp(FirstDay.addDays(2), QTime(10, 30)), Model};
    // For the model's own figures nothing changes; only the NG share of hour 01 on 4 May does. A
    // stored day must be given up for other models' records too.
    QTest::newRow("a record of another model added")
        << QStringLiteral("insert into wftable (time, model, diameter) values (?, 'NG', 1)")
        << QVariantList{stamp(FirstDay.addDays(3), QTime(1, 0))};
}

// Records added to a stored day, also by another program, are found by
// their keys; the next run reads the day again.
void TestQualityRollup::changedDaysAreReadAgain()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);

    const QualityRequest whole = wholeDays();
    run(whole);
    // Written through the fixture's connection, not the one the runs use, as another program would
    // do it.
    QVERIFY(exec(m_fixture->database(), statement, values));
    const QualityResult cold = run(whole, false);
    QCOMPARE(difference(run(whole), cold), QString());
    // The run before read the changed day again. This one shows that what it stored in its place
    // is right as well.
    QCOMPARE(difference(run(whole), cold), QString());
}

void TestQualityRollup::checkFindsChangesInPlace_data()
{
    QTest::addColumn<QString>("statement");

    // The number of records stays the same here. In SQLite NULL + 1.5 stays NULL, while "n/a"
    // counts as 0 and becomes 1.5, so an unusable record can turn usable.
    QTest::newRow("measures changed in place")
        << QStringLiteral("update wftable set diameter = diameter + 1.5, correlate = 0.5"
                          " where substr(time,1,10) = ? and uid % 4 = 0");
    QTest::newRow("records deleted by another program")
        << QStringLiteral("delete from wftable where substr(time,1,10) = ? and uid % 3 = 0");
}

// Changes that leave no key behind show in the warm run until the checks
// between runs have read the stored days again; then the run has them.
void TestQualityRollup::checkFindsChangesInPlace()
{
    QFETCH(QString, statement);

    const QualityRequest whole = wholeDays();
    run(whole);
    QVERIFY(exec(m_fixture->database(), statement, {FirstDay.addDays(2).toString(Qt::ISODate)}));
    const QualityResult cold = run(whole, false);
    // The warm run must still be wrong at this point. Otherwise the agreement at the end would
    // prove nothing about the checks.
    QVERIFY(!difference(run(whole), cold).isEmpty());

    // A second object on the same roll-up file, so what the checks find has to reach m_rollup
    // through the file.
    DayRollup rollup(m_rollupFile, m_db->databasePath());
    QVERIFY(rollup.prepare());
    RollupCheck counts(*m_db, rollup);
    QualityCheck readings(*m_db, rollup);
    // Both checks get as many calls as there are stored days, so the changed day has its turn
    // wherever they begin.
    for (int day = 0; day < Days; ++day) {
        QVERIFY(counts.checkNext());
        QVERIFY(readings.checkNext());
    }
    QCOMPARE(difference(run(whole), cold), QString());
    QCOMPARE(difference(run(whole), cold), QString());
}

void TestQualityRollup::cleanUpForgetsReadings()
{
    const QualityRequest whole = wholeDays();
    run(whole);
    // One model and one measure were run, so there is one row of readings for each day.
    QCOMPARE(storedReadings(m_rollupFile), qint64(Days));
    // The given day is included: 1, 2 and 3 May go and three days remain.
    QVERIFY(DayRollup(m_rollupFile, m_db->databasePath()).forgetThrough(FirstDay.addDays(2)));
    QCOMPARE(storedReadings(m_rollupFile), qint64(Days - 3));
    // The times are text whose order is order in time, so the comparison removes just the three
    // forgotten days. Had their readings survived, the next run would still count the deleted
    // records.
    QVERIFY(exec(m_fixture->database(),
                 QStringLiteral("delete from wftable where time < ?"),
                 {stamp(FirstDay.addDays(3), QTime(0, 0))}));
    QCOMPARE(difference(run(whole), run(whole, false)), QString());
}

// A run that looked for added records before another page's run noted newer
// ones stores nothing it counted: its day may be older than that run's.
void TestQualityRollup::overtakenRunStoresNothing()
{
    const QualityRequest whole = wholeDays();
    DayRollup overtaken(m_rollupFile, m_db->databasePath());
    QVERIFY(overtaken.prepare());
    AddedDays added;
    QSqlError error;
    // The overtaken run takes note of the added records here, before the insert below. This order
    // makes its knowledge out of date by the time it stores.
    QVERIFY(overtaken.forgetAddedSince(*m_db, added, error));
    const QDate day = FirstDay.addDays(2);
    QVERIFY(exec(m_fixture->database(),
                 QStringLiteral("insert into wftable (time, model, diameter) values (?, ?, 500)"),
                 {stamp(day, QTime(10, 30)), Model}));
    run(whole);
    // The call succeeds although it must store nothing: being overtaken is no error. An empty day
    // is offered on purpose, since if it were kept, 3 May would lose its records in the comparison
    // that follows.
    QVERIFY(overtaken.storeReadings({{day, DayRollup::Day()}}, Model, whole.measure().key(),
                                    {{day, MeasureDay().toBytes()}}));
    QCOMPARE(difference(run(whole), run(whole, false)), QString());
}

void TestQualityRollup::garbledReadingsAreReadAgain_data()
{
    QTest::addColumn<QString>("readings");

    // The entries are SQL expressions, not values. They are put into an update as they stand, so
    // substr() shortens every row's own readings by three bytes.
    QTest::newRow("empty") << QStringLiteral("x''");
    QTest::newRow("cut short") << QStringLiteral("substr(readings, 1, length(readings) - 3)");
    QTest::newRow("an hour past the day") << QStringLiteral("x'01000000' || x'20' || zeroblob(16)");
    QTest::newRow("fewer records than the day's counts")
        << QStringLiteral("x'01000000' || x'08' || zeroblob(16)");
}

// Readings that are not what the viewer wrote are never replayed.
void TestQualityRollup::garbledReadingsAreReadAgain()
{
    QFETCH(QString, readings);

    const QualityRequest whole = wholeDays();
    run(whole);
    // The update has no condition and so spoils every stored day. It returns no row, which
    // onRollup() reports as 0; only a failed statement gives -1.
    QVERIFY(onRollup(m_rollupFile, QStringLiteral("update day_readings set readings = %1")
                                       .arg(readings))
            >= 0);
    // The warm run has to notice that the readings are unusable and go back to the records,
    // without failing and without using part of them.
    QCOMPARE(difference(run(whole), run(whole, false)), QString());
}

QTEST_GUILESS_MAIN(TestQualityRollup)
#include "tst_qualityrollup.moc"
