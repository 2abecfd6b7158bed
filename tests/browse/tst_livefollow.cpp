// Following the line live, apart from the pages: when and where the station
// is looked at, what a look tells, and where the paging goes with a new count.
#include "browse/livefollow.h"
#include "browse/pagingbar.h"
#include "db/detectdatadb.h"
#include "db/timetext.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "jobs/job.h"
#include "tests/support/databaseopens.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>

namespace {

// Records the thread of every look, the statement asking for the highest key.
class RecordingDb : public DetectDataDB
{
public:
    using DetectDataDB::DetectDataDB;

    bool runPrepared(const QString &statement, const QVariantList &values,
                     const std::function<void(QSqlQuery &)> &read) override
    {
        if (statement.startsWith(QLatin1String("select max(uid)"))) {
            QMutexLocker lock(&m_mutex);
            m_lookThreads << QThread::currentThread();
        }
        return DetectDataDB::runPrepared(statement, values, read);
    }

    QVector<QThread *> lookThreads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lookThreads;
    }

private:
    mutable QMutex m_mutex;
    QVector<QThread *> m_lookThreads;
};

QString today(const char *time)
{
    return QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
}

QString now()
{
    return TimeText::of(QDateTime::currentDateTime());
}

Period periodOf(const QString &start, const QString &end)
{
    return Period(QDateTime::fromString(start, TimeText::format()),
                  QDateTime::fromString(end, TimeText::format()));
}

// The selection of a production result of all models, or of a log result.
RecordSelection productionCondition(const QString &start, const QString &end)
{
    return RecordSelection::production(periodOf(start, end));
}

RecordSelection logCondition(int logClass, const QString &day = today(""))
{
    return RecordSelection::log(periodOf(day + QStringLiteral("00:00:00"),
                                         day + QStringLiteral("23:59:59")),
                                logClass);
}

} // namespace

class tst_LiveFollow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void looksOffTheGuiThreadAndCountsAgain();
    void looksKeepOneConnection();
    void recountKeepsToTheSelection_data();
    void recountKeepsToTheSelection();
    void endThatFollowsTheClock_data();
    void endThatFollowsTheClock();
    void noLook_data();
    void noLook();
    void newAlarmsAreNoticed();
    void pagingTakesTheNewCount_data();
    void pagingTakesTheNewCount();
    void unreadableDatabaseEndsFollowing();

private:
    void makeLive(LiveFollow::Newest newest);

    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<RecordingDb> m_db;
    std::unique_ptr<JobRunner> m_jobs;
    std::unique_ptr<JobThread> m_thread;
    std::unique_ptr<QWidget> m_page;
    QCheckBox *m_box = nullptr;
    PagingBar *m_paging = nullptr;
    LiveFollow *m_live = nullptr;
};

void tst_LiveFollow::init()
{
    if (QTime::currentTime() > QTime(23, 58))
        QSKIP("the period followed would end before the test does");
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    m_db = std::make_unique<RecordingDb>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    m_jobs = std::make_unique<JobRunner>(m_db.get());
    m_thread = std::make_unique<JobThread>(m_db.get(), m_jobs.get(), QStringLiteral("page"));
}

void tst_LiveFollow::cleanup()
{
    m_page.reset();
    m_thread.reset();
    m_jobs.reset();
    m_db.reset();
    m_fixture.reset();
}

void tst_LiveFollow::makeLive(LiveFollow::Newest newest)
{
    m_page = std::make_unique<QWidget>();
    m_box = new QCheckBox(m_page.get());
    m_paging = new PagingBar(new QLineEdit(m_page.get()), new QPushButton(m_page.get()),
                             new QPushButton(m_page.get()), new QLabel(m_page.get()),
                             m_page.get());
    m_live = new LiveFollow(m_box, m_paging, newest, m_thread.get(), m_page.get());
}

// Looks run off the GUI thread; the first look and every look that
// finds new rows has the page count again.
void tst_LiveFollow::looksOffTheGuiThreadAndCountsAgain()
{
    m_fixture->addRecord(FixtureDb::Record(now()));
    makeLive(LiveFollow::Newest::LastPage);
    const RecordSelection condition = productionCondition(today("00:00:00"), today("23:59:59"));
    connect(m_live, &LiveFollow::rowsAdded, this, [&] { m_live->recount(condition); });
    QSignalSpy counted(m_live, &LiveFollow::counted);
    m_live->follow(condition);
    m_box->setChecked(true);

    QVERIFY(counted.wait(5000));
    QCOMPARE(counted.takeFirst().first().toInt(), 1);
    QVERIFY(m_fixture->addRecords(2, [](int) { return FixtureDb::Record(now()); }));
    QVERIFY(counted.wait(5000));
    QCOMPARE(counted.takeFirst().first().toInt(), 3);

    const QVector<QThread *> threads = m_db->lookThreads();
    QVERIFY(threads.size() >= 2);
    QVERIFY(!threads.contains(QThread::currentThread()));
    QVERIFY(!threads.contains(nullptr));
    QVERIFY(m_live->isOn());
}

void tst_LiveFollow::recountKeepsToTheSelection_data()
{
    QTest::addColumn<RecordSelection>("selection");
    QTest::addColumn<int>("count");

    const Period day = periodOf(today("00:00:00"), today("23:59:59"));
    const Period dayShift(day.start(), day.end(), ShiftHours(QTime(8, 0), QTime(20, 0)));
    const QString quoted = QStringLiteral("A'1");
    QTest::newRow("every record") << RecordSelection::production(day) << 4;
    QTest::newRow("the day shift's hours") << RecordSelection::production(dayShift) << 2;
    QTest::newRow("a model with a quote") << RecordSelection::production(day, quoted) << 2;
    QTest::newRow("a model in the shift") << RecordSelection::production(dayShift, quoted) << 1;
    QTest::newRow("up to a key") << RecordSelection::production(day).upToKey(2) << 2;
}

// A recount counts the records of the whole selection, its shift's hours,
// model and highest key included, and tells which selection it counted.
void tst_LiveFollow::recountKeepsToTheSelection()
{
    QFETCH(RecordSelection, selection);
    QFETCH(int, count);
    for (const char *time : {"09:00:00", "21:00:00"}) {
        for (const char *model : {"A'1", "B"})
            QVERIFY(m_fixture->addRecord(FixtureDb::Record(today(time), QString::fromLatin1(model)))
                    > 0);
    }
    makeLive(LiveFollow::Newest::LastPage);
    QSignalSpy counted(m_live, &LiveFollow::counted);
    m_live->recount(selection);

    QVERIFY(counted.wait(5000));
    const QVariantList answer = counted.takeFirst();
    QCOMPARE(answer.at(0).toInt(), count);
    QVERIFY(answer.at(1).value<RecordSelection>() == selection);
}

// Five looks at a line that writes nothing run on one thread, which opens
// its connection once.
void tst_LiveFollow::looksKeepOneConnection()
{
    makeLive(LiveFollow::Newest::LastPage);
    const DatabaseOpens opens;
    QVERIFY(opens.isCounting());
    const QString lookName = QCoreApplication::translate("LiveFollow", "实时跟踪");
    int looks = 0;
    connect(m_jobs.get(), &JobRunner::jobEnded, this, [&](Job *job) {
        if (job->name() == lookName)
            ++looks;
    });
    m_live->follow(productionCondition(today("00:00:00"), today("23:59:59")));
    m_box->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(looks >= 5, 30000);
    m_box->setChecked(false);

    QCOMPARE(opens.threads(), 1);
    QCOMPARE(opens.count(), 1);
    const QVector<QThread *> threads = m_db->lookThreads();
    QVERIFY(threads.size() >= 5);
    QCOMPARE(threads.count(threads.first()), threads.size());
}

// A period whose end follows the clock is looked at whatever day it ended on:
// the refresh that a look asks for moves the end to now (past midnight too).
void tst_LiveFollow::endThatFollowsTheClock_data()
{
    QTest::addColumn<bool>("followsClock");
    QTest::newRow("end follows the clock") << true;
    QTest::newRow("end set by the operator") << false;
}

void tst_LiveFollow::endThatFollowsTheClock()
{
    QFETCH(bool, followsClock);
    makeLive(LiveFollow::Newest::FirstPage);
    m_live->setEndFollowsClock(followsClock);
    QSignalSpy added(m_live, &LiveFollow::rowsAdded);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    m_live->follow(logCondition(1, yesterday + QLatin1Char(' ')));
    m_box->setChecked(true);

    QCOMPARE(added.wait(2500), followsClock);
    QCOMPARE(m_db->lookThreads().isEmpty(), !followsClock);
}

void tst_LiveFollow::noLook_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("resultShown");
    QTest::addColumn<bool>("pageBusy");
    QTest::addColumn<QString>("end");

    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate)
        + QStringLiteral(" 23:59:59");
    QTest::newRow("box not ticked") << false << true << false << today("23:59:59");
    QTest::newRow("no result shown") << true << false << false << today("23:59:59");
    QTest::newRow("a job of the page runs") << true << true << true << today("23:59:59");
    QTest::newRow("period ended yesterday") << true << true << false << yesterday;
}

// Nothing is looked at where no new row could be shown, nor beside the
// page's own jobs.
void tst_LiveFollow::noLook()
{
    QFETCH(bool, ticked);
    QFETCH(bool, resultShown);
    QFETCH(bool, pageBusy);
    QFETCH(QString, end);
    makeLive(LiveFollow::Newest::LastPage);
    m_live->setPageBusy([pageBusy] { return pageBusy; });
    QSignalSpy added(m_live, &LiveFollow::rowsAdded);
    if (resultShown)
        m_live->follow(productionCondition(today("00:00:00"), end));
    m_box->setChecked(ticked);

    QVERIFY(!added.wait(2500));
    QVERIFY(m_db->lookThreads().isEmpty());
}

// Alarms written after following started are told, the newest first, whatever
// kind of record the page shows; those before are not.
void tst_LiveFollow::newAlarmsAreNoticed()
{
    m_fixture->addLog(1, QStringLiteral("old alarm"), now());
    makeLive(LiveFollow::Newest::FirstPage);
    m_live->noticeRows(logCondition(1), QStringLiteral("message"));
    QSignalSpy added(m_live, &LiveFollow::rowsAdded);
    QSignalSpy noticed(m_live, &LiveFollow::noticed);
    m_live->follow(logCondition(4));
    m_box->setChecked(true);
    QVERIFY(added.wait(5000));

    QVERIFY(m_fixture->transaction([this] {
        m_fixture->addLog(1, QStringLiteral("first alarm"), now());
        m_fixture->addLog(1, QStringLiteral("second alarm"), now());
        m_fixture->addLog(4, QStringLiteral("running"), now());
    }));
    QVERIFY(added.wait(5000));
    QCOMPARE(noticed.size(), 1);
    QCOMPARE(noticed.first().first().toString(), QStringLiteral("second alarm"));
}

void tst_LiveFollow::pagingTakesTheNewCount_data()
{
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("steps");   // pages turned on from the first
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("requested");   // the offset read again; -1: none
    QTest::addColumn<QString>("indicator");

    QTest::newRow("last page, grown") << false << 120 << 2 << 130 << 100 << "第3页 共3页";
    // A full last page stays, with the count of the pages behind it.
    QTest::newRow("last page full, grown") << false << 150 << 2 << 160 << -1 << "第3页 共4页";
    QTest::newRow("last page, grown past it") << false << 120 << 2 << 200 << 100 << "第3页 共4页";
    QTest::newRow("an earlier page") << false << 120 << 0 << 160 << -1 << "第1页 共4页";
    QTest::newRow("empty result") << false << 0 << 0 << 3 << 0 << "第1页 共1页";
    QTest::newRow("count unchanged") << false << 120 << 2 << 120 << -1 << "第3页 共3页";
    QTest::newRow("newest first, first page") << true << 120 << 0 << 130 << 0 << "第1页 共3页";
    QTest::newRow("newest first, a later page") << true << 120 << 1 << 160 << -1 << "第2页 共4页";
}

// The page shown stays where it is; the newest one is read again where it
// has room for new rows (oldest first) or is the first (newest first).
void tst_LiveFollow::pagingTakesTheNewCount()
{
    QFETCH(bool, newestFirst);
    QFETCH(int, before);
    QFETCH(int, steps);
    QFETCH(int, after);
    QFETCH(int, requested);
    QFETCH(QString, indicator);
    makeLive(newestFirst ? LiveFollow::Newest::FirstPage : LiveFollow::Newest::LastPage);
    m_paging->startResult(before);
    for (int step = 0; step < steps; ++step)
        m_paging->turn(true);
    QSignalSpy pages(m_paging, &PagingBar::pageRequested);

    m_live->showCount(after);
    QCOMPARE(m_paging->count(), after);
    QCOMPARE(pages.isEmpty() ? -1 : pages.first().first().toInt(), requested);
    QCOMPARE(m_page->findChild<QLabel *>()->text(), indicator);
}

// A file gone from under the viewer ends following, with the reason.
void tst_LiveFollow::unreadableDatabaseEndsFollowing()
{
    makeLive(LiveFollow::Newest::LastPage);
    QSignalSpy added(m_live, &LiveFollow::rowsAdded);
    QSignalSpy failed(m_live, &LiveFollow::failed);
    m_live->follow(productionCondition(today("00:00:00"), today("23:59:59")));
    m_box->setChecked(true);
    QVERIFY(added.wait(5000));

    QVERIFY(QFile::remove(m_fixture->path()));
    QVERIFY(failed.wait(5000));
    QVERIFY(!failed.first().first().toString().isEmpty());
    QVERIFY(!m_box->isChecked());
    QVERIFY(!m_live->isOn());
}

QTEST_MAIN(tst_LiveFollow)
#include "tst_livefollow.moc"
