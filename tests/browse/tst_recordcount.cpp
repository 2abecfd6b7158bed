// The count of a query's records as a job: a statement's count is the first
// column of its last row, a period's is counted in slices of it, and a count
// that cannot be read fails the job with the reason, never as 0 records.
#include "browse/recordcount.h"
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"

#include <QtTest>

class tst_RecordCount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void counts_data();
    void counts();
    void tellsHowFarItHasCounted();

private:
    FixtureDb m_fixture;
};

void tst_RecordCount::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    for (const char *model : {"A", "B", "C"})
        QVERIFY(m_fixture.addRecord(FixtureDb::Record(QStringLiteral("2024-05-01 08:00:00"),
                                                      QString::fromLatin1(model)))
                > 0);
}

void tst_RecordCount::counts_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariant>("selection");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fails");

    const QVariant none;
    QTest::newRow("count of 42") << "select 42" << none << 42 << false;
    QTest::newRow("count of records") << "select count(*) from wftable" << none << 3 << false;
    QTest::newRow("several rows: the last") << "select uid * 10 from wftable order by uid" << none
                                            << 30 << false;
    QTest::newRow("no row") << "select 1 from wftable where 0" << none << 0 << false;
    QTest::newRow("text is 0") << "select 'many'" << none << 0 << false;
    QTest::newRow("count fails") << "select count(*) from nowhere" << none << 0 << true;
    const QVariant day = QVariant::fromValue(RecordSelection::production(
        Period(QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
               QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)))));
    QTest::newRow("a period, in slices") << "select 42" << day << 3 << false;
}

void tst_RecordCount::counts()
{
    QFETCH(QString, statement);
    QFETCH(QVariant, selection);
    QFETCH(int, count);
    QFETCH(bool, fails);

    DetectDataDB db(m_fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    JobRunner jobs(&db);
    JobThread thread(&db, &jobs, QStringLiteral("counter"));
    QList<int> counted;
    QStringList failures;
    Job *job = thread.run(JobSpec{QStringLiteral("count"), QString(), false, 0},
                          selection.isValid() ? RecordCount(selection.value<RecordSelection>())
                                              : RecordCount(statement),
                          [&counted](int n) { counted << n; },
                          [&failures](const QString &reason) { failures << reason; });
    QSignalSpy ended(job, &Job::ended);
    QVERIFY(ended.wait());
    QCOMPARE(counted, fails ? QList<int>() : QList<int>{count});
    QCOMPARE(failures.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY(!failures.first().isEmpty());
}

// A month with records on a few days is counted in many slices: the job hears
// after each how far into the month the count has come, never backwards,
// and the whole month once it is done.
void tst_RecordCount::tellsHowFarItHasCounted()
{
    FixtureDb fixture;
    QVERIFY(fixture.addRecords(40, [](int i) {
        return FixtureDb::Record(QDateTime(QDate(2024, 5, 1 + i % 20), QTime(i % 24, 0))
                                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                 QStringLiteral("A"));
    }));
    const QDateTime start(QDate(2024, 5, 1), QTime(0, 0));
    const QDateTime end(QDate(2024, 5, 31), QTime(23, 59, 59));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    DirectJob direct(&db);
    QList<qint64> reached;
    QObject::connect(&direct.job, &Job::changed, [&] {
        QCOMPARE(direct.job.total(), start.secsTo(end));
        reached << direct.job.done();
    });
    RecordCount count(RecordSelection::production(Period(start, end)));

    QCOMPARE(direct.run(count), 40);
    QVERIFY(!direct.failed);
    QVERIFY2(reached.size() > 2, qPrintable(QString::number(reached.size())));
    QVERIFY(std::is_sorted(reached.cbegin(), reached.cend()));
    QCOMPARE(reached.last(), start.secsTo(end));
    QCOMPARE(direct.texts.last(), QStringLiteral("正在查询记录，已查询到 2024-05-31 23:59:59"));
}

QTEST_MAIN(tst_RecordCount)
#include "tst_recordcount.moc"
