// Many threads reading through one DetectDataDB while another connection
// keeps writing to the same file.
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "tests/support/scratchfolder.h"

#include <QtTest>
#include <QAtomicInt>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Both tests expect this exact count, and the readers' page offsets are derived from it.
const int SeedRows = 500;
const QString SeedDay = QStringLiteral("2020-01-01");

// Row i is stamped i seconds after midnight, so the times are unique and sort as text in row
// order: 75 gives "2020-01-01 00:01:15". From 86400 rows on, QTime would wrap and times would
// repeat.
QString seedTime(int i)
{
    return QStringLiteral("%1 %2").arg(SeedDay, QTime(0, 0).addSecs(i).toString("hh:mm:ss"));
}

// Inserts rows outside the readers' period until told to stop, like the
// inspection station writing while the viewer reads.
class Writer : public QThread
{
public:
    explicit Writer(const QString &path) : m_path(path) {}
    QAtomicInt written;
    QAtomicInt failures;

protected:
    void run() override
    {
        const QString name = QStringLiteral("writer");
        {
            // Opened inside run() because a Qt connection may only be used by the thread that
            // created it.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(m_path);
            // An insert waits up to five seconds for a lock before it counts as a failure.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            db.open();
            QSqlQuery insert(db);
            while (!isInterruptionRequested()) {
                if (insert.exec("insert into wftable (time, model) values ('2030-01-01 00:00:00', 'W')"))
                    written.ref();
                else
                    failures.ref();
                msleep(1);   // a busy station still leaves gaps between its records
            }
        }
        // The block above has ended, so the connection object and its query are gone; removing a
        // connection still in use makes Qt warn and breaks its queries.
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_path;
};

// Runs statements on the shared object and checks every answer.
class Reader : public QThread
{
public:
    Reader(DetectDataDB *db, int rounds) : m_db(db), m_rounds(rounds) {}
    QAtomicInt wrong;

protected:
    void run() override
    {
        const QString count = m_db->buildQuerySql({{"Type", 2}, {"time1", SeedDay + " 00:00:00"},
                                                   {"time2", SeedDay + " 23:59:59"}, {"Count", 1}});
        for (int round = 0; round < m_rounds; ++round) {
            QSqlQuery query;
            m_db->execSql(count, query);
            // A statement that gave no row counts as wrong too, so errors are not missed.
            if (!query.next() || query.value(0).toInt() != SeedRows) {
                wrong.ref();
                qWarning() << "count" << query.lastError().text();
            }
            // Offsets stay within 0 to 489, so a page ends at row 499 at the latest: round 14
            // gives 518 % 490 = 28.
            const int offset = (round * 37) % (SeedRows - 10);
            // The writer's 2030 rows match this condition as well, but sort after every seeded row
            // and so never reach a page.
            m_db->execSql(QStringLiteral("select time from wftable where time > '%1' order by time "
                                         "limit 10 offset %2").arg(seedTime(0)).arg(offset),
                          query);
            // Starts at 1 because the strict comparison leaves out row 0: offset 28 begins at row
            // 29.
            for (int i = 1; i <= 10; ++i) {
                if (!query.next() || query.value(0).toString() != seedTime(offset + i)) {
                    wrong.ref();
                    qWarning() << "page" << query.lastError().text();
                }
            }
        }
    }

private:
    DetectDataDB *m_db;
    int m_rounds;
};

} // namespace

class tst_Concurrency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readersBesideWriter();
    void resultsOutliveTheirThread();

private:
    // In RAM where there is one: a disk's flush stall on a loaded machine
    // could hold the writer's commit past the busy timeout, which is not
    // what this test is about.
    QTemporaryDir m_dir{scratchTemplate(QStringLiteral("tst_concurrency"))};
    QString m_path;
    // Declared after m_dir, so it is destroyed before the folder holding its file is removed.
    std::unique_ptr<DetectDataDB> m_db;
};

void tst_Concurrency::initTestCase()
{
    // A queued signal can carry a QSqlQuery between threads only once the type is registered.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    m_path = m_dir.filePath("wheelhubwf.db");
    m_db = std::make_unique<DetectDataDB>(m_path, "QSQLITE");
    QVERIFY(m_db->openDataBase());
    QSqlDatabase db = m_db->database();
    QVERIFY(db.transaction());
    QSqlQuery insert(db);
    for (int i = 0; i < SeedRows; ++i)
        QVERIFY(insert.exec(QStringLiteral("insert into wftable (time, model, pic) values ('%1', "
                                           "'M%2', zeroblob(2000))").arg(seedTime(i)).arg(i % 7)));
    QVERIFY(db.commit());
}

// The writer starts first and is stopped only after the last reader has finished, so the reads
// overlap with writing. The checks come after all the waits: a failed one returns at once, and
// destroying a QThread that is still running aborts the program.
void tst_Concurrency::readersBesideWriter()
{
    Writer writer(m_path);
    writer.start();
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 0; i < 8; ++i) {
        readers.push_back(std::make_unique<Reader>(m_db.get(), 100));
        readers.back()->start();
    }
    int wrong = 0;
    for (auto &reader : readers) {
        reader->wait();
        wrong += reader->wrong.loadAcquire();
    }
    writer.requestInterruption();
    writer.wait();
    QCOMPARE(wrong, 0);
    // Without a single insert, correct answers would prove nothing about reading beside a writer.
    QVERIFY(writer.written.loadAcquire() > 0);
    QCOMPARE(writer.failures.loadAcquire(), 0);
    // Every reader thread's connection went with its thread.
    QTRY_COMPARE(QSqlDatabase::connectionNames(), QStringList{m_path});
}

// Odd jobs fetch a count and even ones a page of rows. The lists and the job runner are declared
// before the threads, so they outlive the callbacks and pointers that refer to them.
void tst_Concurrency::resultsOutliveTheirThread()
{
    QList<QSqlQuery> results;
    QList<int> counts;
    JobRunner jobs(m_db.get());
    std::vector<std::unique_ptr<JobThread>> threads;
    for (int i = 0; i < 6; ++i) {
        threads.push_back(std::make_unique<JobThread>(m_db.get(), &jobs, QString::number(i)));
        const JobSpec jobSpec{QStringLiteral("read"), QString(), false, 0};
        if (i % 2 == 1) {
            threads.back()->run(
                jobSpec,
                [](JobContext &context) {
                    // The 2020 filter leaves out rows the writer test may have added to the shared
                    // file.
                    return context.lineFile()->fetchCount(
                        QStringLiteral("select count(*) from wftable where time like '2020-%'"));
                },
                [&counts](int n) { counts << n; });
            continue;
        }
        // Jobs 0, 2 and 4 start at offsets 0, 100 and 200, so each page has its full 50 rows.
        const QString statement =
            QStringLiteral("select uid, time, model, pic from wftable where time like '2020-%' "
                           "order by time limit 50 offset %1").arg(i * 50);
        threads.back()->run(
            jobSpec,
            [statement](JobContext &context) { return context.lineFile()->fetchDetached(statement); },
            [&results](const QSqlQuery &sql) { results << sql; });
    }
    // Runs the event loop while it waits.
    QTRY_COMPARE(results.size() + counts.size(), 6);
    QCOMPARE(counts, (QList<int>{SeedRows, SeedRows, SeedRows}));
    threads.clear();
    QTRY_COMPARE(QSqlDatabase::connectionNames(), QStringList{m_path});

    // Read on the GUI thread after the threads and their connections are gone.
    int pages = 0;
    for (QSqlQuery &page : results) {
        if (!page.isActive() || page.record().indexOf("pic") < 0)
            continue;
        ++pages;
        // Qt's SQLite driver reports -1 as the size of a live query, so 50 shows that the rows are
        // held apart from the connection.
        QCOMPARE(page.size(), 50);
        QVERIFY(page.next());
        QCOMPARE(page.value("pic").toByteArray().size(), 2000);
        const QString first = page.value("time").toString();
        QVERIFY(first.startsWith(SeedDay));
        QVERIFY(page.seek(49));
        QVERIFY(!page.next());
    }
    // Catches pages that the loop skipped as inactive or lacking the column.
    QCOMPARE(pages, 3);
}

QTEST_GUILESS_MAIN(tst_Concurrency)
#include "tst_concurrency.moc"
