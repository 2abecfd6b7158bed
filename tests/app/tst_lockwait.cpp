// Whether the database waits for a lock held by another program, as the
// waiting dialog asks it before it says so: only after a lock was met.
#include "db/detectdatadb.h"
#include "tests/support/fixturedb.h"
#include "tests/support/writelock.h"

#include <QtTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

const QString CountRecords = QStringLiteral("select count(*) from wftable");

// Counts the records on a thread of its own, as a job does.
class CountThread : public QThread
{
public:
    explicit CountThread(DataBaseSql &db)
        : m_db(db)
    {
    }

    std::atomic_int count{-1};

protected:
    void run() override { count = m_db.fetchCount(CountRecords); }

private:
    DataBaseSql &m_db;
};

} // namespace

class tst_LockWait : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: the process's clock of lock waits starts at the first look.
    void firstQueryMeetsNoLock();
    void heldWriteLockIsMet();

private:
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

void tst_LockWait::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->addRecords(3, [](int) { return FixtureDb::Record(); }));
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_LockWait::cleanup()
{
    m_db.reset();
    m_fixture.reset();
}

// A first query on a file nothing else uses waits for nothing, on the
// window's thread and on a job's, at once and after the query.
void tst_LockWait::firstQueryMeetsNoLock()
{
    QVERIFY(!m_db->isWaitingForLock());
    QCOMPARE(m_db->fetchCount(CountRecords), 3);
    QVERIFY(!m_db->isWaitingForLock());

    CountThread job(*m_db);
    job.start();
    QVERIFY(job.wait(60000));
    QCOMPARE(job.count.load(), 3);
    QVERIFY(!m_db->isWaitingForLock());
}

// While another connection holds the write lock, a job's query waits for it,
// and says so until shortly after it got through.
void tst_LockWait::heldWriteLockIsMet()
{
    WriteLock lock(*m_fixture);
    QVERIFY(lock.isLocked());
    CountThread job(*m_db);
    job.start();
    QTRY_VERIFY(m_db->isWaitingForLock());
    lock.release();
    QVERIFY(job.wait(60000));
    QCOMPARE(job.count.load(), 3);
    QTRY_VERIFY(!m_db->isWaitingForLock());
}

QTEST_GUILESS_MAIN(tst_LockWait)
#include "tst_lockwait.moc"
