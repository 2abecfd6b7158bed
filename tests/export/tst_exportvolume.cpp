// Exports of 300,000 records: memory stays flat, a writer on another
// connection (the inspection station) is never held off for long, and the
// throughput beside that of the sqlite3 command-line tool.
#include "db/detectdatadb.h"
#include "export/exportquery.h"
#include "export/qsavecsvthread.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>

#include <memory>

namespace {

const int SmallCount = 1000;
const int LargeCount = 300000;
const QString SmallStart = QStringLiteral("2024-05-01 00:00:00");
const QString SmallEnd = QStringLiteral("2024-05-02 00:00:00");
const QString LargeStart = QStringLiteral("2024-05-02 00:00:00");
const QString LargeEnd = QStringLiteral("2024-06-01 00:00:00");

// A station write must never wait longer than this for the export.
const qint64 LongestWriteMs = 200;

QVariantMap period(const QString &start, const QString &end)
{
    return {{QStringLiteral("Type"), 2},
            {QStringLiteral("time1"), start},
            {QStringLiteral("time2"), end}};
}

QString timeAfter(const QString &start, int seconds)
{
    return QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        .addSecs(seconds)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The process's peak resident memory in KiB, from /proc; -1 when unknown.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lets the peak resident memory start again from the current one.
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

int lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    while (!file.atEnd()) {
        file.readLine();
        ++lines;
    }
    return lines;
}

// Writes records one after another on a connection of its own, as the
// station does, and keeps the longest time one write took.
class Station
{
public:
    Station(const QString &path, const QString &name)
        : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            // Its own disk flushes are not what is measured, only its waits for the lock.
            QSqlQuery(db).exec(QStringLiteral("pragma synchronous = off"));
            m_insert = QSqlQuery(db);
            m_insert.prepare(QStringLiteral("insert into wftable (time, model) values (?, 'W')"));
        }
    }

    ~Station()
    {
        m_insert = QSqlQuery();
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Writes as long as `running` says so; false if a write failed.
    bool writeWhile(const std::function<bool()> &running)
    {
        QElapsedTimer clock;
        while (running()) {
            m_insert.bindValue(0, QStringLiteral("2030-01-01 00:00:00"));
            clock.start();
            if (!m_insert.exec()) {
                qWarning() << "station write failed:" << m_insert.lastError().text();
                return false;
            }
            m_longestMs = qMax(m_longestMs, clock.elapsed());
            ++m_writes;
            QThread::msleep(5);   // the station's pace between two records
        }
        return true;
    }

    qint64 longestMs() const { return m_longestMs; }
    int writes() const { return m_writes; }

private:
    const QString m_name;
    QSqlQuery m_insert;
    qint64 m_longestMs = 0;
    int m_writes = 0;
};

} // namespace

class tst_ExportVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void memoryStaysFlat();
    void stationIsNeverHeldOffLong();
    void throughputBesideSqliteTool();

private:
    // An export thread of the production records of a period into `path`.
    std::unique_ptr<QSaveCSVThread> exportThread(const QString &start, const QString &end,
                                                 const QString &path);
    // Runs an export to its end; its time in milliseconds, or -1 on failure.
    qint64 runExport(const QString &start, const QString &end, const QString &path);
    QString target(const QString &name) const { return m_files.filePath(name); }

    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
    QTemporaryDir m_files;
};

void tst_ExportVolume::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    // Every record carries a small picture that the export must not read.
    const QByteArray picture = FixtureDb::image(QSize(16, 16));
    const auto recordAt = [&picture](const QString &time, int i) {
        FixtureDb::Record record;
        record.time = time;
        record.model = QStringLiteral("M%1").arg(i % 12);
        record.correlate = 0.5 + (i % 500) / 1000.0;
        record.detecttime = 1.0 + (i % 7) / 8.0;
        record.diameter = 400 + i % 90;
        record.hight = 200 + (i % 30) / 4.0;
        record.pic = picture;
        return record;
    };
    QVERIFY(m_fixture->addRecords(SmallCount, [&](int i) {
        return recordAt(timeAfter(SmallStart, 1 + i * 60), i);
    }));
    QVERIFY(m_fixture->addRecords(LargeCount, [&](int i) {
        return recordAt(timeAfter(LargeStart, 1 + i * 2), i);
    }));
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_ExportVolume::cleanupTestCase()
{
    m_db.reset();
    m_fixture.reset();
}

std::unique_ptr<QSaveCSVThread> tst_ExportVolume::exportThread(const QString &start,
                                                               const QString &end,
                                                               const QString &path)
{
    auto thread = std::make_unique<QSaveCSVThread>();
    thread->setCsvText(QStringLiteral("标题"), QStringLiteral("username"));
    thread->setCsvJob(m_db.get(), ExportQuery::fromCondition(period(start, end)), path, 0);
    return thread;
}

qint64 tst_ExportVolume::runExport(const QString &start, const QString &end, const QString &path)
{
    const std::unique_ptr<QSaveCSVThread> thread = exportThread(start, end, path);
    QSignalSpy written(thread.get(), &QSaveCSVThread::resultWritten);
    QElapsedTimer clock;
    clock.start();
    thread->start();
    if (!thread->wait(300000) || written.size() != 1 || !written.at(0).at(0).toBool())
        return -1;
    return clock.elapsed();
}

void tst_ExportVolume::memoryStaysFlat()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory in quarantine");
#endif
    if (!resetPeakResident() || peakResidentKiB() < 0)
        QSKIP("the peak resident memory cannot be measured here");

    QVERIFY(runExport(SmallStart, SmallEnd, target(QStringLiteral("small.csv"))) >= 0);
    const qint64 small = peakResidentKiB();
    QVERIFY(resetPeakResident());
    QVERIFY(runExport(LargeStart, LargeEnd, target(QStringLiteral("large.csv"))) >= 0);
    const qint64 large = peakResidentKiB();
    QCOMPARE(lineCount(target(QStringLiteral("large.csv"))), LargeCount + 5);

    qInfo("peak resident memory: %lld KiB for %d records, %lld KiB for %d records",
          small, SmallCount, large, LargeCount);
    QVERIFY2(large - small < 50 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(large - small)));
}

// The station writes every few milliseconds while 300,000 records are
// exported; no write waits long. The same rows read by one statement hold
// the station off, which shows that the measurement can see it.
void tst_ExportVolume::stationIsNeverHeldOffLong()
{
    QSqlQuery journal(m_fixture->database());
    QVERIFY(journal.exec(QStringLiteral("pragma journal_mode")) && journal.next());
    QCOMPARE(journal.value(0).toString(), QStringLiteral("delete"));
    journal.finish();

    const std::unique_ptr<QSaveCSVThread> thread =
        exportThread(LargeStart, LargeEnd, target(QStringLiteral("beside.csv")));
    QSignalSpy written(thread.get(), &QSaveCSVThread::resultWritten);
    Station beside(m_fixture->path(), QStringLiteral("beside the export"));
    thread->start();
    QVERIFY(beside.writeWhile([&thread] { return !thread->isFinished(); }));
    QVERIFY(thread->wait());
    QCOMPARE(written.size(), 1);
    QVERIFY(written.at(0).at(0).toBool());
    QCOMPARE(lineCount(target(QStringLiteral("beside.csv"))), LargeCount + 5);

    const QString path = m_fixture->path();
    const std::unique_ptr<QThread> oneStatement(QThread::create([path] {
        const QString name = QStringLiteral("one statement");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery rows(db);
            rows.setForwardOnly(true);
            rows.exec(QStringLiteral("select uid,time,model,correlate,detecttime,diameter,hight "
                                     "from wftable where time > '%1' and time < '%2'")
                          .arg(LargeStart, LargeEnd));
            while (rows.next())
                rows.value(2).toString();
        }
        QSqlDatabase::removeDatabase(name);
    }));
    Station heldOff(m_fixture->path(), QStringLiteral("beside one statement"));
    oneStatement->start();
    QVERIFY(heldOff.writeWhile([&oneStatement] { return !oneStatement->isFinished(); }));
    QVERIFY(oneStatement->wait());

    qInfo("station beside the export: %d writes, the longest %lld ms; beside one statement "
          "over the same rows: %d writes, the longest %lld ms",
          beside.writes(), beside.longestMs(), heldOff.writes(), heldOff.longestMs());
    QVERIFY(beside.writes() > 10);
    QVERIFY2(beside.longestMs() <= LongestWriteMs, qPrintable(QString::number(beside.longestMs())));
    QVERIFY2(heldOff.longestMs() > LongestWriteMs, qPrintable(QString::number(heldOff.longestMs())));
}

void tst_ExportVolume::throughputBesideSqliteTool()
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        QSKIP("the sqlite3 command-line tool is not installed");

    const QString exported = target(QStringLiteral("throughput.csv"));
    const qint64 exportMs = runExport(LargeStart, LargeEnd, exported);
    QVERIFY(exportMs >= 0);
    QCOMPARE(lineCount(exported), LargeCount + 5);

    const QString dumped = target(QStringLiteral("sqlite3.csv"));
    QProcess tool;
    tool.setStandardOutputFile(dumped);
    QElapsedTimer clock;
    clock.start();
    tool.start(sqlite, {QStringLiteral("-csv"), m_fixture->path(),
                        QStringLiteral("select time,model,correlate,detecttime,diameter,hight "
                                       "from wftable where time > '%1' and time < '%2'")
                            .arg(LargeStart, LargeEnd)});
    QVERIFY(tool.waitForFinished(300000));
    const qint64 toolMs = clock.elapsed();
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(lineCount(dumped), LargeCount);

    qInfo("%d records: export %lld ms (%lld records/s), sqlite3 -csv %lld ms (%lld records/s)",
          LargeCount, exportMs, LargeCount * 1000LL / qMax<qint64>(1, exportMs), toolMs,
          LargeCount * 1000LL / qMax<qint64>(1, toolMs));
}

QTEST_GUILESS_MAIN(tst_ExportVolume)
#include "tst_exportvolume.moc"
