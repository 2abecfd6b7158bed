// A page found by its position in the time slices its result's count kept
// reads the same rows as the page read by its offset over the same records:
// oldest or newest first, with many records in one second on the slices'
// bounds, with a model and a shift filter, and while the station writes
// records the count does not hold. It walks the keys of one slice, not
// those of half the result; slices of another count are not used.
#include "browse/productionrows.h"
#include "browse/resultpages.h"
#include "browse/timeposition.h"
#include "db/detectdatadb.h"
#include "db/periodslices.h"
#include "db/timetext.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inprocessstatement.h"

#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using Record = FixtureDb::Record;

const QDate Day(2026, 3, 2);

QString at(const QTime &time, const QString &suffix = QString())
{
    return TimeText::of(QDateTime(Day, time)) + suffix;
}

// A record every 29 seconds round the day, their keys in no order of time,
// and a crowd on each full hour: in its first second and in texts that
// continue it (a fraction), every third record of model B.
bool addDay(FixtureDb &db, int records)
{
    return db.addRecords(records, [](int i) {
        const QString model = i % 3 ? QStringLiteral("A") : QStringLiteral("B");
        if (i % 4 == 0)
            return Record(at(QTime(i / 4 % 24, 0), i % 8 ? QString() : QStringLiteral(".5")),
                          model);
        return Record(at(QTime(0, 0).addSecs(i * 29 % 86400)), model);
    });
}

QVariant queryValue(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        return QVariant();
    }
    return query.value(0);
}

// The slices of an hour each, counted by their own statements.
SliceTable hourlySlices(const QSqlDatabase &db, const RecordSelection &selection)
{
    const QString besides = selection.conditionBesidesBounds();
    SliceTable table;
    for (int hour = 0; hour < 24; ++hour) {
        const bool last = hour == 23;
        const SliceTable::Slice bounds{at(QTime(hour, 0)),
                                       last ? selection.period().endText()
                                            : at(QTime(hour + 1, 0)),
                                       last};
        const QString statement =
            QStringLiteral("select count(*) from wftable where time >= ? and time %1 ?%2")
                .arg(last ? QStringLiteral("<=") : QStringLiteral("<"),
                     besides.isEmpty() ? QString() : QStringLiteral(" and ") + besides);
        SliceTable::Slice slice = bounds;
        slice.records = queryValue(db, statement,
                                   QVariantList{bounds.from, bounds.to}
                                       + selection.valuesBesidesBounds())
                            .toLongLong();
        table.add(slice);
    }
    return table;
}

QList<qint64> uidsOf(const QSqlDatabase &db, const BoundStatement &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(statement.text);
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        qWarning("the page could not be read: %s", qPrintable(query.lastError().text()));
    QList<qint64> uids;
    for (const ProductionRows::Row &row : ProductionRows::read(query).rows)
        uids << row.uid;
    return uids;
}

// The `size` records of `selection` from `offset` on, read by their offset.
BoundStatement offsetPage(const RecordSelection &selection, bool newestFirst, int offset, int size)
{
    return {QStringLiteral("select *, %1 from wftable where %2 order by %3 limit ? offset ?")
                .arg(RecordKey::storedTimeColumn(), selection.condition(),
                     newestFirst ? QStringLiteral("time desc, uid desc")
                                 : QStringLiteral("time, uid")),
            selection.boundValues() << size << offset};
}

ResultPages::Order orderOf(bool newestFirst)
{
    return newestFirst ? ResultPages::Order::NewestFirst : ResultPages::Order::OldestFirst;
}

RecordSelection wholeDay(const QString &model, bool shift)
{
    const ShiftHours hours = shift ? ShiftHours(QTime(8, 0), QTime(20, 0)) : ShiftHours();
    const Period period(QDateTime(Day, QTime(0, 0)), QDateTime(Day, QTime(23, 59, 59)), hours);
    return model.isEmpty() ? RecordSelection::production(period)
                           : RecordSelection::production(period, model);
}

qint64 stepsOf(const QString &path, const BoundStatement &statement)
{
    InProcessStatement run(path, statement);
    return run.run() ? run.steps() : -1;
}

} // namespace

class tst_SlicedJumps : public QObject
{
    Q_OBJECT
private slots:
    void everyPageIsTheOffsetPage_data();
    void everyPageIsTheOffsetPage();
    void middlePageWalksOneSlice_data();
    void middlePageWalksOneSlice();
    void momentIsPlacedInItsSlice_data();
    void momentIsPlacedInItsSlice();
    void slicesOfAnotherCountAreNotUsed();
};

void tst_SlicedJumps::everyPageIsTheOffsetPage_data()
{
    QTest::addColumn<bool>("counted");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("newestFirst");
    for (const bool counted : {true, false}) {
        const char *slices = counted ? "counted slices" : "hourly slices";
        for (const bool newestFirst : {false, true}) {
            const char *order = newestFirst ? "newest first" : "oldest first";
            QTest::addRow("%s, %s", slices, order) << counted << QString() << false << newestFirst;
            QTest::addRow("%s, %s, model B", slices, order)
                << counted << QStringLiteral("B") << false << newestFirst;
            QTest::addRow("%s, %s, shift", slices, order)
                << counted << QString() << true << newestFirst;
        }
    }
}

// The slices of the day's count: as the viewer counts, or one an hour.
SliceTable slicesOf(const FixtureDb &fixture, const RecordSelection &selection, bool counted)
{
    if (!counted)
        return hourlySlices(fixture.database(), selection);
    SliceTable slices;
    DetectDataDB reader(fixture.path(), QStringLiteral("QSQLITE"));
    QSqlError error;
    if (!reader.openDataBase())
        qWarning("the fixture could not be opened");
    PeriodSlices::countRecords(reader, selection, error, {}, &slices);
    if (error.isValid())
        qWarning("the count failed: %s", qPrintable(error.text()));
    return slices;
}

// Every page past the first from its position, none shown before it,
// against the page read by its offset over the records counted: records
// written after the count, also inside its slices, are not among them (page
// 1 is the result's first rows, the station's new ones too).
void tst_SlicedJumps::everyPageIsTheOffsetPage()
{
    QFETCH(bool, counted);
    QFETCH(QString, model);
    QFETCH(bool, shift);
    QFETCH(bool, newestFirst);
    FixtureDb fixture;
    QVERIFY(addDay(fixture, 3000));
    const QSqlDatabase db = fixture.database();
    const RecordSelection selection =
        wholeDay(model, shift)
            .upToKey(queryValue(db, QStringLiteral("select max(uid) from wftable"), {}).toLongLong());
    const SliceTable slices = slicesOf(fixture, selection, counted);
    const int count = int(slices.total());
    QVERIFY(count > 500);
    QVERIFY(addDay(fixture, 400));

    const int size = 37;
    ResultPages pages(wholeDay(model, shift), orderOf(newestFirst));
    pages.setCounted(selection, count, slices);
    ResultPages walked(wholeDay(model, shift), orderOf(newestFirst));
    walked.setCounted(selection, count);
    for (int offset = size; offset < count; offset += size) {
        const QList<qint64> expected = uidsOf(db, offsetPage(selection, newestFirst, offset, size));
        QCOMPARE(expected.size(), std::min(size, count - offset));
        QCOMPARE(uidsOf(db, pages.pageStatement(offset, size)), expected);
    }
    // The pages inside the result are found in its slices.
    QVERIFY(pages.pageStatement(count / 2, size) != walked.pageStatement(count / 2, size));
}

void tst_SlicedJumps::middlePageWalksOneSlice_data()
{
    QTest::addColumn<bool>("counted");
    QTest::newRow("hourly slices") << false;
    QTest::newRow("counted slices") << true;
}

// The page in the middle walks the keys of half its slice at most (an hour,
// or the few thousand records a counted slice holds), where without slices
// it walks half the day's.
void tst_SlicedJumps::middlePageWalksOneSlice()
{
    QFETCH(bool, counted);
    FixtureDb fixture;
    QVERIFY(addDay(fixture, 60000));
    const RecordSelection selection = wholeDay(QString(), false);
    const SliceTable slices = slicesOf(fixture, selection, counted);
    const int count = int(slices.total());
    const int middle = count / 2 + 321;
    ResultPages walked(selection);
    walked.setCounted(selection, count);
    ResultPages inSlice(selection);
    inSlice.setCounted(selection, count, slices);

    const qint64 before = stepsOf(fixture.path(), walked.pageStatement(middle, 50));
    const qint64 after = stepsOf(fixture.path(), inSlice.pageStatement(middle, 50));
    QVERIFY2(after > 0 && after * 4 < before,
             qPrintable(QStringLiteral("%1 steps in its slice, %2 walked").arg(after).arg(before)));
}

void tst_SlicedJumps::momentIsPlacedInItsSlice_data()
{
    everyPageIsTheOffsetPage_data();
}

// The position of a moment found through the slices is the number of the
// records in front of it, for moments on the slices' bounds (each hour's
// crowd of records stamped in one second), just after them, inside and at
// the period's ends.
void tst_SlicedJumps::momentIsPlacedInItsSlice()
{
    QFETCH(bool, counted);
    QFETCH(QString, model);
    QFETCH(bool, shift);
    QFETCH(bool, newestFirst);
    FixtureDb fixture;
    QVERIFY(addDay(fixture, 3000));
    const RecordSelection selection = wholeDay(model, shift);
    const SliceTable slices = slicesOf(fixture, selection, counted);
    QVERIFY(slices.total() > 500);
    DetectDataDB reader(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(reader.openDataBase());
    DirectJob job(&reader);
    for (const QTime &time : {QTime(0, 0), QTime(1, 0), QTime(1, 0, 1), QTime(7, 59, 59),
                              QTime(12, 0), QTime(12, 30, 17), QTime(23, 0), QTime(23, 59, 59)}) {
        const QString stamp = at(time);
        const int inFront =
            queryValue(fixture.database(),
                       QStringLiteral("select count(*) from wftable where %1 and time %2 ?")
                           .arg(selection.condition(), newestFirst ? ">" : "<"),
                       selection.boundValues() << stamp)
                .toInt();
        TimePosition position(selection, std::nullopt, orderOf(newestFirst),
                              int(slices.total()), QDateTime(Day, time), slices);
        QCOMPARE(job.run(position), inFront);
        QVERIFY(!job.failed);
    }
}

// Slices that do not add up to the count (a count of the records taken
// some other way, or before the station wrote more) are not the count's:
// the page is found walking the result, as without slices.
void tst_SlicedJumps::slicesOfAnotherCountAreNotUsed()
{
    FixtureDb fixture;
    QVERIFY(addDay(fixture, 1000));
    const RecordSelection selection = wholeDay(QString(), false);
    const SliceTable slices = hourlySlices(fixture.database(), selection);
    const int count = int(slices.total());
    ResultPages walked(selection);
    walked.setCounted(selection, count + 1);
    ResultPages pages(selection);
    pages.setCounted(selection, count + 1, slices);
    QVERIFY(pages.slices().isEmpty());
    QCOMPARE(pages.pageStatement(count / 2, 20), walked.pageStatement(count / 2, 20));
}

QTEST_MAIN(tst_SlicedJumps)
#include "tst_slicedjumps.moc"
