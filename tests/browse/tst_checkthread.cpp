// The one-statement thread: both signals on every path, in order, with a
// result the receiving thread can read.
#include "browse/checkthread.h"
#include "db/detectdatadb.h"
#include "tests/support/fixturedb.h"

#include <QtTest>

namespace {

// What one thread reported, in the order it arrived on the test's thread.
struct Report
{
    // One entry for each signal received, so a missing, repeated or swapped signal shows.
    QStringList order;
    QStringList rows;   // first column of every row of the result
    bool active = false;
    // Starts at -1 to tell a count that never arrived from a reported 0.
    int count = -1;
};

// Runs one CheckThread to its end and collects what it signals. The receiver lives on the calling
// thread, so signals sent from the worker are queued and reach the lambdas only while the waits
// below run the event loop.
Report run(DataBaseSql *db, const QString &statement, bool countMode)
{
    Report report;
    auto *thread = new CheckThread;
    thread->m_pDB = db;
    thread->m_strSql = statement;
    thread->m_bCount = countMode;
    // Declared after the report and so destroyed before it, which cuts the connections: a late
    // signal cannot write into a report that is gone.
    QObject receiver;
    QObject::connect(thread, &CheckThread::resultReady, &receiver, [&report](QSqlQuery sql) {
        report.order << QStringLiteral("rows");
        report.active = sql.isActive();
        while (sql.next())
            report.rows << sql.value(0).toString();
    });
    QObject::connect(thread, &CheckThread::resultCount, &receiver, [&report](int count) {
        report.order << QStringLiteral("count");
        report.count = count;
    });
    // The spy has to exist before the thread starts, or a quick thread could finish unseen.
    QSignalSpy finished(thread, &QThread::finished);
    // The thread object deletes itself after finishing, so it must not be touched once the wait is
    // over.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
    // The spy can note the end of the thread while its results are still queued; the second wait
    // runs events until both have been delivered.
    if (!finished.wait(10000)
        || !QTest::qWaitFor([&report] { return report.order.size() == 2; }))
        qWarning("CheckThread did not report");
    return report;
}

} // namespace

class tst_CheckThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reports_data();
    void reports();
    void withoutDatabase();

private:
    FixtureDb m_fixture;
};

void tst_CheckThread::initTestCase()
{
    // A queued signal copies its arguments, and Qt can do that with a QSqlQuery only once the type
    // is registered under this name.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    QVERIFY(m_fixture.isValid());
    // The expected values below rest on these three records: a count of 3, the models A, B and C
    // in uid order, and uids from 1 to 3.
    for (const char *model : {"A", "B", "C"}) {
        FixtureDb::Record record;
        record.time = QStringLiteral("2024-05-01 08:00:00");
        record.model = QString::fromLatin1(model);
        QVERIFY(m_fixture.addRecord(record) > 0);
    }
}

void tst_CheckThread::reports_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("countMode");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("count");

    QTest::newRow("count of 42") << "select 42" << true << QStringList() << true << 42;
    QTest::newRow("count of records") << "select count(*) from wftable" << true << QStringList()
                                      << true << 3;
    // The rows hold 10, 20 and 30, and the last one is expected as the count.
    QTest::newRow("count, several rows: the last") << "select uid * 10 from wftable order by uid"
                                                   << true << QStringList() << true << 30;
    // An empty result is still a successful one: the query stays active and the count is 0.
    QTest::newRow("count, no row") << "select 1 from wftable where 0" << true << QStringList()
                                   << true << 0;
    QTest::newRow("count, text is 0") << "select 'many'" << true << QStringList() << true << 0;
    // A failed statement also has to give both signals, with an inactive query and a count of 0.
    // The active flag is what tells it from a real count of 0.
    QTest::newRow("count fails") << "select count(*) from nowhere" << true << QStringList()
                                 << false << 0;
    // Outside count mode the rows arrive unread for the receiver to step through, and the count is
    // 0.
    QTest::newRow("rows") << "select model from wftable order by uid" << false
                          << QStringList{"A", "B", "C"} << true << 0;
    QTest::newRow("rows fail") << "select model from" << false << QStringList() << false << 0;
}

void tst_CheckThread::reports()
{
    QFETCH(QString, statement);
    QFETCH(bool, countMode);
    QFETCH(QStringList, rows);
    QFETCH(bool, active);
    QFETCH(int, count);

    // Each data row gets its own connection, so a failed statement leaves nothing behind for the
    // next.
    DetectDataDB db(m_fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    const Report report = run(&db, statement, countMode);
    QCOMPARE(report.order, (QStringList{"rows", "count"}));
    QCOMPARE(report.rows, rows);   // in count mode the result has been read to its end
    QCOMPARE(report.active, active);
    QCOMPARE(report.count, count);
}

void tst_CheckThread::withoutDatabase()
{
    // A null database has to look like a failed statement. The statement would give 42 on an open
    // database, so the 0 expected below shows that it did not run.
    const Report report = run(nullptr, QStringLiteral("select 42"), true);
    QCOMPARE(report.order, (QStringList{"rows", "count"}));
    QVERIFY(!report.active);
    QCOMPARE(report.count, 0);
}

QTEST_MAIN(tst_CheckThread)
#include "tst_checkthread.moc"
