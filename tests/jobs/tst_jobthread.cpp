// The job thread of an owner: work runs off the owner's thread and its value
// comes back to it; text and progress reach the job; a cancel cuts a wait
// for a lock; a newer job of a stream makes an older answer stale; the
// thread keeps one connection for all its jobs and closes it when it ends.
#include "db/detectdatadb.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "tests/support/databaseopens.h"
#include "tests/support/fixturedb.h"
#include "tests/support/writelock.h"

#include <QtTest>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

const QString CountRecords = QStringLiteral("select count(*) from wftable");

// How the jobs of a runner ended, in order.
struct Endings
{
    explicit Endings(JobRunner &jobs)
    {
        QObject::connect(&jobs, &JobRunner::jobEnded, &context,
                         [this](Job *, Job::Outcome outcome) { outcomes << outcome; });
    }

    QObject context;
    QList<Job::Outcome> outcomes;
};

// The first column of every row of `rows`.
QStringList column(QSqlQuery rows)
{
    QStringList values;
    while (rows.next())
        values << rows.value(0).toString();
    return values;
}

} // namespace

class tst_JobThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answersOnTheOwnersThread();
    void textAndProgressReachTheJob();
    void ending_data();
    void ending();
    void cancelCutsALockWait();
    void staleAnswers_data();
    void staleAnswers();
    void oneConnectionForEveryJob();
    void connectionClosesWhenTheThreadEnds_data();
    void connectionClosesWhenTheThreadEnds();

private:
    // Runs `statement` as a job of `stream`; its rows' first column goes to
    // `answers`.
    Job *read(const QString &statement, int stream, QStringList *answers);

    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    std::unique_ptr<JobRunner> m_jobs;
    std::unique_ptr<JobThread> m_thread;
};

void tst_JobThread::initTestCase()
{
    qRegisterMetaType<Job::Outcome>();
}

void tst_JobThread::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    for (const char *model : {"A", "B"})
        QVERIFY(m_fixture->addRecord(FixtureDb::Record(QStringLiteral("2024-05-01 08:00:00"),
                                                       QString::fromLatin1(model)))
                > 0);
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    m_jobs = std::make_unique<JobRunner>(m_db.get());
    m_thread = std::make_unique<JobThread>(m_db.get(), m_jobs.get(), QStringLiteral("owner"));
}

void tst_JobThread::cleanup()
{
    m_thread.reset();
    m_jobs.reset();
    m_db.reset();
    m_fixture.reset();
}

Job *tst_JobThread::read(const QString &statement, int stream, QStringList *answers)
{
    return m_thread->run(
        JobSpec{QStringLiteral("read"), QString(), false, stream},
        [statement](JobContext &context) {
            const QSqlQuery rows = context.lineFile()->fetchDetached(statement);
            if (rows.lastError().isValid())
                context.fail(rows.lastError().text());
            return rows;
        },
        [answers](const QSqlQuery &rows) { *answers << column(rows); });
}

// The work runs on the job thread, the same one for every job, and its value,
// rows tied to no connection, is read on the owner's thread.
void tst_JobThread::answersOnTheOwnersThread()
{
    QList<QThread *> workThreads;
    QList<QThread *> answerThreads;
    QStringList models;
    Endings endings(*m_jobs);
    for (int job = 0; job < 2; ++job) {
        m_thread->run(
            JobSpec{QStringLiteral("models"), QString(), false, 0},
            [&workThreads](JobContext &context) {
                workThreads << QThread::currentThread();
                return context.lineFile()->fetchDetached(
                    QStringLiteral("select model from wftable order by uid"));
            },
            [&](const QSqlQuery &rows) {
                answerThreads << QThread::currentThread();
                models << column(rows);
            });
    }
    QTRY_COMPARE(endings.outcomes.size(), 2);
    QCOMPARE(endings.outcomes, (QList<Job::Outcome>{Job::Outcome::Done, Job::Outcome::Done}));
    QCOMPARE(models, (QStringList{"A", "B", "A", "B"}));
    QCOMPARE(answerThreads, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
    QCOMPARE(workThreads.size(), 2);
    QCOMPARE(workThreads.first(), workThreads.last());
    QVERIFY(workThreads.first() != QThread::currentThread());
    QVERIFY(!m_thread->isBusy());
}

// What the work says of itself is the job's text and progress, in order.
void tst_JobThread::textAndProgressReachTheJob()
{
    QStringList seen;
    Job *job = m_thread->run(
        JobSpec{QStringLiteral("export"), QStringLiteral("starting"), true, 0},
        [](JobContext &context) {
            context.setText(QStringLiteral("counting"));
            context.setProgress(1, 3, QStringLiteral("1 of 3"));
            context.setProgress(3, 3, QStringLiteral("3 of 3"));
            return 3;
        },
        [](int) {});
    QCOMPARE(job->text(), QStringLiteral("starting"));
    QVERIFY(job->isWaited());
    connect(job, &Job::changed, this, [&seen, job] {
        seen << QStringLiteral("%1 %2/%3").arg(job->text()).arg(job->done()).arg(job->total());
    });
    QSignalSpy ended(job, &Job::ended);
    QVERIFY(ended.wait());
    QCOMPARE(seen, (QStringList{"counting 0/0", "1 of 3 1/3", "3 of 3 3/3"}));
}

void tst_JobThread::ending_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<Job::Outcome>("outcome");
    QTest::addColumn<QStringList>("told");   // what reached the owner

    QTest::newRow("done") << "done" << Job::Outcome::Done << QStringList{"value 7"};
    QTest::newRow("failed") << "fail" << Job::Outcome::Failed << QStringList{"failed: no file"};
    QTest::newRow("failed after a cancel") << "cancel and fail" << Job::Outcome::Cancelled
                                           << QStringList();
    QTest::newRow("done after a cancel") << "cancel and finish" << Job::Outcome::Done
                                         << QStringList();
}

// A work that runs to its end is done, even when a cancel came too late to
// stop it; a failure is told unless a cancel caused it; a cancelled job
// hands its owner nothing.
void tst_JobThread::ending()
{
    QFETCH(QString, work);
    QFETCH(Job::Outcome, outcome);
    QFETCH(QStringList, told);

    QStringList seen;
    const auto started = std::make_shared<std::atomic_bool>(false);
    const auto wait = std::make_shared<std::atomic_bool>(true);
    const QPointer<Job> job = m_thread->run(
        JobSpec{QStringLiteral("work"), QString(), false, 0},
        [work, started, wait](JobContext &context) {
            *started = true;
            if (work.startsWith(QLatin1String("cancel"))) {
                while (*wait)
                    QThread::yieldCurrentThread();
            }
            if (work.endsWith(QLatin1String("fail")))
                context.fail(QStringLiteral("no file"));
            return 7;
        },
        [&seen](int value) { seen << QStringLiteral("value %1").arg(value); },
        [&seen](const QString &reason) { seen << QStringLiteral("failed: ") + reason; });
    if (work.startsWith(QLatin1String("cancel"))) {
        QTRY_VERIFY(*started);
        job->cancel();
        *wait = false;
    }
    QSignalSpy ended(job.data(), &Job::ended);
    QVERIFY(ended.wait());
    QCOMPARE(ended.first().first().value<Job::Outcome>(), outcome);
    QCOMPARE(seen, told);
}

// A cancel ends a job waiting for a lock held by another process at once,
// as cancelled, with nothing told; the thread then reads again.
void tst_JobThread::cancelCutsALockWait()
{
    QStringList answers;
    Endings endings(*m_jobs);
    {
        WriteLock lock(*m_fixture);
        QVERIFY(lock.isLocked());
        Job *job = read(CountRecords, 0, &answers);
        QTRY_VERIFY(m_db->isWaitingForLock());
        QElapsedTimer clock;
        clock.start();
        job->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!endings.outcomes.isEmpty(), DataBaseSql::BusyTimeoutMs);
        QVERIFY2(clock.elapsed() < DataBaseSql::BusyTimeoutMs,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(lock.isLocked());
    }
    QCOMPARE(endings.outcomes, QList<Job::Outcome>{Job::Outcome::Cancelled});
    QVERIFY(answers.isEmpty());
    read(CountRecords, 0, &answers);
    QTRY_COMPARE(answers, QStringList{"2"});
}

void tst_JobThread::staleAnswers_data()
{
    QTest::addColumn<bool>("sameStream");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("a newer job of the stream") << true << false << QStringList{"newer"};
    QTest::newRow("a job of another stream") << false << false << QStringList{"older", "newer"};
    QTest::newRow("the stream dropped") << true << true << QStringList();
}

// Only the newest answer of a stream reaches the owner, and a dropped
// stream answers nothing; stale jobs end as done all the same.
void tst_JobThread::staleAnswers()
{
    QFETCH(bool, sameStream);
    QFETCH(bool, dropped);
    QFETCH(QStringList, answers);

    const int stream = m_thread->newStream();
    const int other = m_thread->newStream();
    QVERIFY(stream != 0 && other != 0 && stream != other);
    QStringList seen;
    Endings endings(*m_jobs);
    read(QStringLiteral("select 'older'"), stream, &seen);
    read(QStringLiteral("select 'newer'"), sameStream ? stream : other, &seen);
    if (dropped)
        m_thread->dropStream(stream);
    QVERIFY(m_thread->isRunning(stream));
    QTRY_COMPARE(endings.outcomes.size(), 2);
    QCOMPARE(endings.outcomes, (QList<Job::Outcome>{Job::Outcome::Done, Job::Outcome::Done}));
    QCOMPARE(seen, answers);
    QVERIFY(!m_thread->isRunning(stream));
}

// Every job of the thread reads through one connection, opened once.
void tst_JobThread::oneConnectionForEveryJob()
{
    const DatabaseOpens opens;
    QVERIFY(opens.isCounting());
    QStringList names;
    Endings endings(*m_jobs);
    for (int job = 0; job < 5; ++job) {
        m_thread->run(
            JobSpec{QStringLiteral("look"), QString(), false, 0},
            [](JobContext &context) {
                context.lineFile()->fetchCount(CountRecords);
                return context.lineFile()->database().connectionName();
            },
            [&names](const QString &name) { names << name; });
    }
    QTRY_COMPARE(endings.outcomes.size(), 5);
    QCOMPARE(names.size(), 5);
    QCOMPARE(names.count(names.first()), 5);
    QCOMPARE(opens.count(), 1);
}

void tst_JobThread::connectionClosesWhenTheThreadEnds_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("the job thread destroyed") << true;
    QTest::newRow("every thread stopped") << false;
}

// The thread's connection goes with the thread, and the job it was running
// ends as cancelled before the thread's end returns; a thread stopped
// starts again for the next job.
void tst_JobThread::connectionClosesWhenTheThreadEnds()
{
    QFETCH(bool, destroyed);
    QString name;
    m_thread->run(
        JobSpec{QStringLiteral("name"), QString(), false, 0},
        [](JobContext &context) { return context.lineFile()->database().connectionName(); },
        [&name](const QString &connection) { name = connection; });
    QTRY_VERIFY(!name.isEmpty());
    QVERIFY(QSqlDatabase::connectionNames().contains(name));

    Endings endings(*m_jobs);
    QStringList answers;
    {
        WriteLock lock(*m_fixture);
        QVERIFY(lock.isLocked());
        read(CountRecords, 0, &answers);
        QTRY_VERIFY(m_db->isWaitingForLock());
        if (destroyed)
            m_thread.reset();
        else
            m_jobs->stopThreads();
        // Ended by then, with no event loop run: nothing the job's owner
        // holds has been destroyed yet.
        QCOMPARE(endings.outcomes, QList<Job::Outcome>{Job::Outcome::Cancelled});
    }
    QVERIFY(!QSqlDatabase::connectionNames().contains(name));
    QVERIFY(answers.isEmpty());
    if (destroyed)
        return;
    read(CountRecords, 0, &answers);
    QTRY_COMPARE(answers, QStringList{"2"});
}

QTEST_MAIN(tst_JobThread)
#include "tst_jobthread.moc"
