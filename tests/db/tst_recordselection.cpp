// A RecordSelection's query-condition map selects in the statement builders
// exactly the records its own condition selects: the shift's hours on each
// day, the highest key, a model and a log class or every kind.
#include "db/detectdatadb.h"
#include "db/periodslices.h"
#include "db/recordselection.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QDate LastDay(2024, 5, 6);

QDateTime at(int daysBefore, const QTime &time)
{
    return QDateTime(LastDay.addDays(-daysBefore), time);
}

QString stamp(int daysBefore, const QTime &time)
{
    return at(daysBefore, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// 08:00 of the first of three days to 20:00 of the last.
const Period ThreeDays(at(2, QTime(8, 0)), at(0, QTime(20, 0)));

Period withHours(const QTime &from, const QTime &to)
{
    return Period(ThreeDays.start(), ThreeDays.end(), ShiftHours(from, to));
}

} // namespace

class tst_RecordSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slicesCountAsTheCondition_data();
    void slicesCountAsTheCondition();

private:
    FixtureDb m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

// Three records a day at 03:00, 09:00 and 22:00, of model A, B and A; two
// alarms and a running-state record.
void tst_RecordSelection::initTestCase()
{
    for (int day = 2; day >= 0; --day) {
        QVERIFY(m_fixture.addRecord(FixtureDb::Record(stamp(day, QTime(3, 0)), "A")) > 0);
        QVERIFY(m_fixture.addRecord(FixtureDb::Record(stamp(day, QTime(9, 0)), "B")) > 0);
        QVERIFY(m_fixture.addRecord(FixtureDb::Record(stamp(day, QTime(22, 0)), "A")) > 0);
    }
    m_fixture.addLog(1, QStringLiteral("alarm"), stamp(1, QTime(9, 0)));
    m_fixture.addLog(1, QStringLiteral("alarm"), stamp(1, QTime(10, 0)));
    m_fixture.addLog(4, QStringLiteral("running"), stamp(1, QTime(11, 0)));
    m_db = std::make_unique<DetectDataDB>(m_fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_RecordSelection::slicesCountAsTheCondition_data()
{
    QTest::addColumn<RecordSelection>("selection");
    QTest::addColumn<int>("records");

    QTest::newRow("whole days") << RecordSelection::production(ThreeDays) << 7;
    QTest::newRow("day shift on each day")
        << RecordSelection::production(withHours(QTime(8, 0), QTime(20, 0))) << 3;
    QTest::newRow("overnight shift on each day")
        << RecordSelection::production(withHours(QTime(20, 0), QTime(8, 0))) << 4;
    QTest::newRow("shift and model")
        << RecordSelection::production(withHours(QTime(20, 0), QTime(8, 0)), QStringLiteral("A"))
        << 4;
    QTest::newRow("up to a key")
        << RecordSelection::production(ThreeDays).upToKey(5) << 4;
    QTest::newRow("alarms") << RecordSelection::log(ThreeDays, 1) << 2;
    QTest::newRow("every kind of log") << RecordSelection::log(ThreeDays) << 3;
}

// Counted in slices of the period as the pages count, and by the
// selection's own bound condition.
void tst_RecordSelection::slicesCountAsTheCondition()
{
    QFETCH(RecordSelection, selection);
    QFETCH(int, records);

    QSqlError error;
    QCOMPARE(PeriodSlices::countRecords(*m_db, selection, error), records);
    QVERIFY(!error.isValid());

    QSqlQuery bound(m_fixture.database());
    QVERIFY(bound.prepare(QStringLiteral("select count(*) from %1 where %2")
                              .arg(selection.table(), selection.condition())));
    for (const QVariant &value : selection.boundValues())
        bound.addBindValue(value);
    QVERIFY2(bound.exec() && bound.next(), qPrintable(bound.lastError().text()));
    QCOMPARE(bound.value(0).toInt(), records);
}

QTEST_MAIN(tst_RecordSelection)
#include "tst_recordselection.moc"
