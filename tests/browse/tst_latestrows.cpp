// The reader of a page's rows: its statements run on its owner's job thread,
// which stays between requests; a decoder runs there too; only the newest
// request's answer is passed on; and every request is a job that ends, also
// when its statement waits for a lock and the request is cancelled, made
// stale, or its reader or every thread is stopped.
#include "browse/latestrows.h"
#include "db/detectdatadb.h"
#include "jobs/job.h"
#include "jobs/jobcontext.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "tests/support/fixturedb.h"
#include "tests/support/writelock.h"

#include <QtTest>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <memory>

namespace {

// What a reader passed on, and how its jobs ended.
struct Receiver
{
    explicit Receiver(LatestRows &reader, JobRunner &jobs)
    {
        QObject::connect(&reader, &LatestRows::rowsReady, &context, [this](QSqlQuery rows) {
            while (rows.next())
                this->rows << rows.value(0).toString();
        });
        QObject::connect(&reader, &LatestRows::decoded, &context,
                         [this](const QVariant &value) { decoded << value; });
        QObject::connect(&reader, &LatestRows::failed, &context,
                         [this](const QString &reason) { failures << reason; });
        QObject::connect(&jobs, &JobRunner::jobStarted, &context,
                         [this](Job *job) { started << job; });
        QObject::connect(&jobs, &JobRunner::jobEnded, &context,
                         [this](Job *, Job::Outcome outcome) { ended << outcome; });
    }

    QObject context;
    QStringList rows;
    QVariantList decoded;
    QStringList failures;
    QList<Job *> started;
    QList<Job::Outcome> ended;
};

const QString Models = QStringLiteral("select model from wftable order by uid");

} // namespace

class tst_LatestRows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void decoder_data();
    void decoder();
    void onlyTheNewestIsPassedOn();
    void valuesAreBound();
    void aStepWaitingForALockEnds_data();
    void aStepWaitingForALockEnds();

private:
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    std::unique_ptr<JobRunner> m_jobs;
    std::unique_ptr<JobThread> m_thread;
};

void tst_LatestRows::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    for (const char *model : {"A", "B", "C"})
        QVERIFY(m_fixture->addRecord(FixtureDb::Record(QStringLiteral("2024-05-01 08:00:00"),
                                                       QString::fromLatin1(model)))
                > 0);
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    m_jobs = std::make_unique<JobRunner>(m_db.get());
    m_thread = std::make_unique<JobThread>(m_db.get(), m_jobs.get(), QStringLiteral("page"));
}

void tst_LatestRows::cleanup()
{
    m_thread.reset();
    m_jobs.reset();
    m_db.reset();
    m_fixture.reset();
}

void tst_LatestRows::decoder_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("decoded");   // empty: nothing decoded, a failure told

    QTest::newRow("rows") << Models << QStringList{"A", "B", "C"};
    QTest::newRow("rows fail") << "select model from" << QStringList();
}

// A decoder turns the rows into their value on the reader's thread, the same
// thread for every request; a failed statement is not decoded but told.
void tst_LatestRows::decoder()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, decoded);

    QSet<QThread *> threads;
    LatestRows reader(m_thread.get(), QStringLiteral("pages"), nullptr,
                      [&threads](QSqlQuery &rows, const JobContext &) {
                          threads << QThread::currentThread();
                          QStringList models;
                          while (rows.next())
                              models << rows.value(0).toString();
                          return QVariant(models);
                      });
    Receiver receiver(reader, *m_jobs);
    for (int request = 1; request <= 2; ++request) {
        reader.request({statement, {}});
        QTRY_COMPARE(receiver.ended.size(), request);
    }
    QCOMPARE(receiver.ended, (QList<Job::Outcome>{Job::Outcome::Done, Job::Outcome::Done}));
    QVERIFY(!reader.isRunning());
    QVERIFY(receiver.rows.isEmpty());
    if (decoded.isEmpty()) {
        QCOMPARE(receiver.failures.size(), 2);
        QVERIFY(!receiver.failures.first().isEmpty());
        QVERIFY(receiver.decoded.isEmpty());
        QVERIFY(threads.isEmpty());
        return;
    }
    QVERIFY(receiver.failures.isEmpty());
    QCOMPARE(receiver.decoded, (QVariantList{decoded, decoded}));
    QCOMPARE(threads.size(), 1);
    QVERIFY(!threads.contains(QThread::currentThread()));
}

// Requests made in a row: each is a job that ends, and only the newest's
// rows are passed on.
void tst_LatestRows::onlyTheNewestIsPassedOn()
{
    LatestRows reader(m_thread.get(), QStringLiteral("pages"), nullptr);
    Receiver receiver(reader, *m_jobs);
    for (const char *value : {"1", "2", "3"})
        reader.request({QStringLiteral("select ?"), {QString::fromLatin1(value)}});
    QVERIFY(reader.isRunning());
    QTRY_COMPARE(receiver.ended.size(), 3);
    QCOMPARE(receiver.started.size(), 3);
    QVERIFY(!reader.isRunning());
    QCOMPARE(receiver.rows, QStringList{"3"});
    QVERIFY(receiver.failures.isEmpty());
}

// A request's values reach the statement as values: a quote or a marker in
// them is read back as it is, and a model is matched by its whole name.
void tst_LatestRows::valuesAreBound()
{
    LatestRows reader(m_thread.get(), QStringLiteral("pages"), nullptr);
    Receiver receiver(reader, *m_jobs);
    reader.request({QStringLiteral("select ? || (select count(*) from wftable where model = ?)"),
                    {QStringLiteral("it's %1 "), QStringLiteral("B")}});
    QTRY_COMPARE(receiver.ended.size(), 1);
    QCOMPARE(receiver.rows, QStringList{"it's %1 1"});
    QVERIFY(receiver.failures.isEmpty());
}

void tst_LatestRows::aStepWaitingForALockEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Job::Outcome>("outcome");

    QTest::newRow("cancelled") << "cancel" << Job::Outcome::Cancelled;
    QTest::newRow("a newer request") << "newer" << Job::Outcome::Done;
    QTest::newRow("reader destroyed") << "destroy" << Job::Outcome::Cancelled;
    QTest::newRow("every thread stopped") << "stop threads" << Job::Outcome::Cancelled;
}

// A step that waits for a lock held by another process ends long before the
// busy timeout, however it is stopped, and tells no failure; a reader that
// is still there reads again once the lock is gone.
void tst_LatestRows::aStepWaitingForALockEnds()
{
    QFETCH(QString, how);
    QFETCH(Job::Outcome, outcome);

    auto reader = std::make_unique<LatestRows>(m_thread.get(), QStringLiteral("pages"), nullptr);
    Receiver receiver(*reader, *m_jobs);
    WriteLock lock(*m_fixture);
    QVERIFY(lock.isLocked());
    reader->request({Models, {}});
    QTRY_VERIFY(m_db->isWaitingForLock());

    QElapsedTimer clock;
    clock.start();
    if (how == QLatin1String("cancel"))
        receiver.started.first()->cancel();
    else if (how == QLatin1String("newer"))
        reader->request({QStringLiteral("select 'newer'"), {}});
    else if (how == QLatin1String("destroy"))
        reader.reset();
    else
        m_jobs->stopThreads();
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.ended.isEmpty(), DataBaseSql::BusyTimeoutMs);
    QVERIFY2(clock.elapsed() < DataBaseSql::BusyTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(receiver.ended.first(), outcome);
    QVERIFY(lock.isLocked());
    lock.release();

    if (how == QLatin1String("newer")) {
        QTRY_COMPARE(receiver.rows, QStringList{"newer"});
    } else if (how == QLatin1String("cancel")) {
        reader->request({Models, {}});
        QTRY_COMPARE(receiver.rows, (QStringList{"A", "B", "C"}));
    }
    QTRY_COMPARE(receiver.ended.size(), receiver.started.size());
    QVERIFY(receiver.failures.isEmpty());
}

QTEST_MAIN(tst_LatestRows)
#include "tst_latestrows.moc"
