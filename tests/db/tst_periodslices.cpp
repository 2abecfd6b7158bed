// Reads over a period in time slices give exactly what one statement over
// the whole period gives, whatever the stored times hold.
#include "db/detectdatadb.h"
#include "db/periodslices.h"
#include "db/productioncounts.h"
#include "db/recordselection.h"
#include "db/timetext.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QSqlQuery>

#include <atomic>

namespace {

using Rows = QList<QPair<QVariant, QVariant>>;   // time, model

// The name and log class are filled in for every type, so one map serves all the statements the
// tests build. Both values must match the ones in selection(), because the tests compare what the
// two select.
QVariantMap period(int type, const QString &start, const QString &end)
{
    return {{QStringLiteral("Type"), type},
            {QStringLiteral("time1"), start},
            {QStringLiteral("time2"), end},
            {QStringLiteral("name"), QStringLiteral("A'1")},
            {QStringLiteral("logType"), 1}};
}

// The records period(type, start, end) selects, as PeriodSlices takes them.
RecordSelection selection(int type, const QString &start, const QString &end)
{
    const Period range(QDateTime::fromString(start, TimeText::format()),
                       QDateTime::fromString(end, TimeText::format()));
    // Types 2 and 4 share the default branch: the tests give them different statements through
    // period(), but the same sliced selection. The model and log class repeat the name and logType
    // of period().
    switch (type) {
    case 1:
        return RecordSelection::production(range, QStringLiteral("A'1"));
    case 3:
        return RecordSelection::log(range, 1);
    default:
        return RecordSelection::production(range);
    }
}

QString at(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Rows on and beside every hour of two days, where slices are cut.
Rows aroundTheHours()
{
    // There are 49 marks of three rows, from 2024-05-04 23:59:59 to 2024-05-07 00:00:01, so the
    // first and the last row lie just outside a period of exactly these two days. The rows of one
    // mark share a model but fall in two clock hours: the mark at 01:00 gives 00:59:59, 01:00:00
    // and 01:00:01, all of model A.
    Rows rows;
    const QDateTime first(QDate(2024, 5, 5), QTime(0, 0));
    for (int hour = 0; hour <= 48; ++hour) {
        const QDateTime mark = first.addSecs(hour * 3600);
        for (int offset : {-1, 0, 1})
            rows << qMakePair(QVariant(at(mark.addSecs(offset))), QVariant(hour % 2 ? "A" : "B"));
    }
    return rows;
}

// One row every ten days over two years: slices grow to their longest.
Rows sparse()
{
    // The loop gives 73 rows, the last at day 720, which is 2024-12-21 12:00:00.
    Rows rows;
    for (int day = 0; day < 730; day += 10)
        rows << qMakePair(QVariant(at(QDateTime(QDate(2023, 1, 1).addDays(day), QTime(12, 0)))),
                          QVariant("A"));
    return rows;
}

} // namespace

// QtTest pairs each slot with the one of the same name plus _data and runs it once per data row,
// so a renamed slot needs its partner renamed too. Every run fills a FixtureDb of its own, and no
// state passes from one test to the next.
class tst_PeriodSlices : public QObject
{
    Q_OBJECT
private slots:
    void matchesOneStatement_data();
    void matchesOneStatement();
    void recordsOnTheBounds_data();
    void recordsOnTheBounds();
    void stopsWhenAsked();
    void selections_data();
    void selections();
};

void tst_PeriodSlices::matchesOneStatement_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const QString first = QStringLiteral("2024-05-06 08:00:00");
    const QString last = QStringLiteral("2024-05-06 20:00:00");
    // The rows are deliberately not in time order. Two lie on the period's bounds and two lie one
    // second inside them.
    const Rows bounds{{first, "A"}, {last, "A"}, {"2024-05-06 08:00:01", "B"},
                      {"2024-05-06 19:59:59", "A"}};
    for (int type : {2, 4}) {
        const QByteArray kind = type == 2 ? "production: " : "statistics: ";
        QTest::newRow(kind + "records on the period bounds") << bounds << type << first << last;
        QTest::newRow(kind + "rows on slice edges")
            << aroundTheHours() << type << "2024-05-05 00:00:00" << "2024-05-07 00:00:00";
        QTest::newRow(kind + "two sparse years")
            << sparse() << type << "2023-01-01 00:00:00" << "2025-01-01 00:00:00";
    }
    // Every third row is NG, starting with the first, which makes 17 NG and 33 A. All share one
    // stamp, so no cut between two seconds can divide them.
    Rows sameSecond;
    for (int i = 0; i < 50; ++i)
        sameSecond << qMakePair(QVariant("2024-05-06 09:00:00"), QVariant(i % 3 ? "A" : "NG"));
    QTest::newRow("many rows in one second") << sameSecond << 2 << first << last;
    const Rows oddTexts{{"2024-05-06T09:00:00", "A"}, {"2024-05-06 9:00:00", "B"},
                        {"2024-05-06 09:00", "A"}, {QVariant(), "A"}, {"2024-05-06 10:00:00", QVariant()},
                        {"2024-05-06 11:00:00", ""}, {"2024-05-06 12:00:00", "A"},
                        {"2024-05-06 1\uFF10:00:00", "A"}, {"2024-05-06 \uFF109:00:00", "\u8F6E\u6BC2"},
                        {"2024-05-06 13:00:00", QByteArray("blob")}, {"2024-05-06 12:30:00", "\u8F6E\u6BC2"}};
    QTest::newRow("times and models not in the stored form")
        << oddTexts << 4 << "2024-05-01 00:00:00" << "2024-06-01 00:00:00";
    QTest::newRow("one model, quote in its name")
        << Rows{{"2024-05-06 09:00:00", "A'1"}, {"2024-05-06 10:00:00", "A"},
                {"2024-05-06 11:00:00", "A'1"}}
        << 1 << first << last;
    QTest::newRow("start after end") << bounds << 2 << last << first;
    QTest::newRow("start equals end") << bounds << 2 << first << first;
    // period() passes this start on as written, while selection() parses it with
    // TimeText::format() first. The two ways of reading must still agree on the result.
    QTest::newRow("bound not in the stored form")
        << bounds << 2 << QStringLiteral("2024-5-6 08:00:00") << last;
}

// Compares three readings of the same period with single statements: the count of the selection,
// the count of logs of class 1, and the counts per model and per hour. The expected values come
// from the database itself, so a data row needs only its records and bounds.
void tst_PeriodSlices::matchesOneStatement()
{
    QFETCH(Rows, rows);
    QFETCH(int, type);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QVariantMap condition = period(type, start, end);

    FixtureDb fixture;
    // QVERIFY leaves the function it stands in with a plain return, here the lambda, so the lambda
    // must keep returning void.
    QVERIFY(fixture.transaction([&] {
        for (const auto &row : rows) {
            QVERIFY(fixture.addRecord(FixtureDb::Record(row.first, row.second)) > 0);
            // Only model A gives a log of class 1, the class that selection() asks for; any other
            // model, NULL included, gives class 4. The log count therefore has rows to leave out.
            QVERIFY(fixture.addLog(row.second == QVariant("A") ? 1 : 4, "m", row.first) > 0);
        }
    }));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());

    // The Count entry goes into a copy, because the grouping statement further down needs the
    // condition in its form that returns records.
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    qint64 sliced = -1;
    QVERIFY(PeriodSlices(db, selection(type, start, end)).count(sliced));
    QCOMPARE(sliced, qint64(db.fetchCount(db.buildQuerySql(counting))));

    QVariantMap logs = condition;
    logs.insert(QStringLiteral("Type"), 3);
    QVERIFY(PeriodSlices(db, selection(3, start, end)).count(sliced));
    logs.insert(QStringLiteral("Count"), 1);
    QCOMPARE(sliced, qint64(db.fetchCount(db.buildQuerySql(logs))));

    ProductionCounts counts;
    QVERIFY(PeriodSlices(db, selection(type, start, end)).countPerModel(counts));
    QMap<QString, qint64> perModel;
    QMap<QString, qint64> perHour;
    QSqlQuery groups(db.database());
    // Grouping by model and by the first 13 characters of the time, date and hour, lets one
    // statement feed both maps. For the records on the period bounds it yields A 3 and B 1 per
    // model, and 2 in hour 08, 1 in hour 19 and 1 in hour 20.
    QVERIFY(groups.exec(QStringLiteral("select model,substr(time,1,13),count(*) from (%1)"
                                       " group by 1,2")
                            .arg(db.buildQuerySql(condition))));
    while (groups.next()) {
        // The counts are added up because a model comes back once for each hour it occurs in, and
        // an hour once for each model. A NULL model reads as an empty string and so joins the
        // entry of the empty model.
        perModel[groups.value(0).toString()] += groups.value(2).toLongLong();
        perHour[groups.value(1).toString()] += groups.value(2).toLongLong();
    }
    QCOMPARE(counts.perModel(), perModel);
    QCOMPARE(counts.perHour(), perHour);
    QCOMPARE(counts.total(), qint64(db.fetchCount(db.buildQuerySql(counting))));
}

void tst_PeriodSlices::recordsOnTheBounds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("beforeEnd");   // with the end excluded

    // The six stamps stored by the test are 23:59:59 on May 5, then 00:00:00, 08:00:00, 12:00:00
    // and 23:59:59 on May 6, and 00:00:00 on May 7. The whole day thus holds four, and three once
    // the record at its end is left out.
    QTest::newRow("whole day") << "2024-05-06 00:00:00" << "2024-05-06 23:59:59" << 4 << 3;
    QTest::newRow("up to the next day") << "2024-05-06 00:00:00" << "2024-05-07 00:00:00" << 5 << 4;
    QTest::newRow("night shift up to the change") << "2024-05-05 20:00:00" << "2024-05-06 08:00:00" << 3 << 2;
    // No record is stamped 20:00:00, so excluding the end changes nothing here.
    QTest::newRow("day shift from the change") << "2024-05-06 08:00:00" << "2024-05-06 20:00:00" << 2 << 2;
    QTest::newRow("start equals end") << "2024-05-06 08:00:00" << "2024-05-06 08:00:00" << 1 << 0;
}

// A period holds the records stamped exactly at its start and at its end,
// read in slices or by one statement, production records and logs alike;
// one whose end is excluded holds those at its start only.
void tst_PeriodSlices::recordsOnTheBounds()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, records);
    QFETCH(int, beforeEnd);

    FixtureDb fixture;
    // Each stamp gets one production record and one log of class 1, so the same expected number
    // holds for both types.
    QVERIFY(fixture.transaction([&] {
        for (const char *time : {"2024-05-05 23:59:59", "2024-05-06 00:00:00", "2024-05-06 08:00:00",
                                 "2024-05-06 12:00:00", "2024-05-06 23:59:59", "2024-05-07 00:00:00"}) {
            QVERIFY(fixture.addRecord(FixtureDb::Record(time, "A")) > 0);
            QVERIFY(fixture.addLog(1, "m", time) > 0);
        }
    }));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());

    for (int type : {2, 3}) {
        QVariantMap condition = period(type, start, end);
        // No count can be -1, so a total that was never written cannot pass for a result.
        qint64 sliced = -1;
        QVERIFY(PeriodSlices(db, selection(type, start, end)).count(sliced));
        QCOMPARE(sliced, qint64(records));
        condition.insert(QStringLiteral("Count"), 1);
        QCOMPARE(db.fetchCount(db.buildQuerySql(condition)), records);
    }
    ProductionCounts counts;
    QVERIFY(PeriodSlices(db, selection(2, start, end)).countPerModel(counts));
    QCOMPARE(counts.perModel(), (QMap<QString, qint64>{{QStringLiteral("A"), records}}));

    for (int type : {2, 3}) {
        qint64 sliced = -1;
        QVERIFY(PeriodSlices(db, selection(type, start, end), PeriodSlices::End::Excluded).count(sliced));
        QCOMPARE(sliced, qint64(beforeEnd));
    }
    ProductionCounts excluded;
    QVERIFY(PeriodSlices(db, selection(2, start, end), PeriodSlices::End::Excluded).countPerModel(excluded));
    QCOMPARE(excluded.total(), qint64(beforeEnd));
}

// A raised stop flag must make count() report failure instead of a partial total, and the same
// connection must count normally once the flag is lowered.
void tst_PeriodSlices::stopsWhenAsked()
{
    FixtureDb fixture;
    QVERIFY(fixture.addRecord(FixtureDb::Record("2024-05-06 09:00:00")) > 0);
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    std::atomic_bool stop{true};
    db.watchStopFlag(&stop);
    qint64 total = -1;
    QVERIFY(!PeriodSlices(db, selection(2, "2024-05-06 00:00:00", "2024-05-07 00:00:00")).count(total));
    stop = false;
    QVERIFY(PeriodSlices(db, selection(2, "2024-05-06 00:00:00", "2024-05-07 00:00:00")).count(total));
    QCOMPARE(total, qint64(1));
    // The flag is declared after db and is destroyed before it, so db has to let go of the pointer
    // while the flag still exists.
    db.watchStopFlag(nullptr);
}

void tst_PeriodSlices::selections_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Period>("period");
    QTest::addColumn<QVariant>("model");   // invalid: every model

    const QDateTime first(QDate(2024, 5, 5), QTime(0, 0));
    const QDateTime yearOne(QDate(1, 1, 1), QTime(0, 0));
    const QDateTime farEnd(QDate(9999, 12, 31), QTime(23, 59, 59));
    // Here the stamps also include shortened ones, one with a fraction of a second, and the two
    // outermost seconds of the period, which lie exactly on its bounds. As text, the stamp with
    // slashes sorts after those of the same day with hyphens.
    const Rows oddTexts{{"2024-05-06T09:00:00", "A"}, {"2024-05-06 9:00:00", "B"},
                        {"2024-05-06", "A"}, {"2024-05-06 09", "A"}, {QVariant(), "A"},
                        {"0001-01-01 00:00:00", "A"}, {"9999-12-31 23:59:59", "B"},
                        {"2024-05-06 23:59:59.5", "A"}, {"2024/05/06 10:00:00", "B"}};
    QTest::newRow("shift across midnight, two days")
        << aroundTheHours() << Period(first, first.addDays(2), ShiftHours(QTime(20, 0), QTime(8, 0)))
        << QVariant();
    // The shift's start at 08:30 falls between the rows 08:00:01 and 08:59:59, while its end at
    // 16:00:01 falls exactly on a row.
    QTest::newRow("shift with bounds inside hours")
        << aroundTheHours()
        << Period(first.addSecs(3600), first.addDays(2), ShiftHours(QTime(8, 30), QTime(16, 0, 1)))
        << QVariant();
    QTest::newRow("one model of a shift")
        << aroundTheHours() << Period(first, first.addDays(2), ShiftHours(QTime(6, 0), QTime(14, 0)))
        << QVariant("A");
    // More than two thousand years without a row precede the first record, and thousands follow
    // the last.
    QTest::newRow("from the year 1, sparse rows") << sparse() << Period(yearOne, farEnd) << QVariant();
    QTest::newRow("from the year 1, stamps out of the stored form")
        << oddTexts << Period(yearOne, farEnd) << QVariant();
    QTest::newRow("from the year 1, no rows") << Rows() << Period(yearOne, farEnd) << QVariant();
    QTest::newRow("shift from the year 1")
        << oddTexts << Period(yearOne, farEnd, ShiftHours(QTime(8, 0), QTime(20, 0))) << QVariant();
}

// A selection read in slices gives what one statement with the selection's
// own test gives: its shift's hours on every day, its model, a period from
// the year 1 on whatever stamps the file holds.
void tst_PeriodSlices::selections()
{
    QFETCH(Rows, rows);
    QFETCH(Period, period);
    QFETCH(QVariant, model);

    FixtureDb fixture;
    QVERIFY(fixture.transaction([&] {
        for (const auto &row : rows) {
            QVERIFY(fixture.addRecord(FixtureDb::Record(row.first, row.second)) > 0);
            QVERIFY(fixture.addLog(row.second == QVariant("A") ? 1 : 4, "m", row.first) > 0);
        }
    }));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    const RecordSelection production = model.isValid()
        ? RecordSelection::production(period, model.toString())
        : RecordSelection::production(period);

    // The log selection ignores the model column of the data and always asks for class 1.
    for (const RecordSelection &selection : {production, RecordSelection::log(period, 1)}) {
        QSqlQuery one(db.database());
        QVERIFY(one.prepare(QStringLiteral("select count(*) from %1 where %2")
                                .arg(selection.table(), selection.condition())));
        // The placeholders are positional, so the values must be bound in the order in which
        // boundValues() lists them.
        for (const QVariant &value : selection.boundValues())
            one.addBindValue(value);
        QVERIFY(one.exec() && one.next());
        qint64 sliced = -1;
        QVERIFY(PeriodSlices(db, selection).count(sliced));
        QCOMPARE(sliced, one.value(0).toLongLong());
    }

    QSqlQuery groups(db.database());
    QVERIFY(groups.prepare(QStringLiteral("select model,substr(time,1,13),count(*) from wftable"
                                          " where %1 group by 1,2").arg(production.condition())));
    for (const QVariant &value : production.boundValues())
        groups.addBindValue(value);
    QVERIFY(groups.exec());
    ProductionCounts expected;
    // Feeding the grouped rows through add() builds the expected object from the single statement,
    // so the final comparison covers models, hours and totals together.
    while (groups.next())
        expected.add(groups.value(0).toString(), groups.value(1).toString(),
                     groups.value(2).toLongLong());
    ProductionCounts counts;
    QVERIFY(PeriodSlices(db, production).countPerModel(counts));
    QCOMPARE(counts, expected);
}

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(tst_PeriodSlices)
#include "tst_periodslices.moc"
