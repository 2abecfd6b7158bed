// Exports of 300,000 records: the file is complete, memory does not grow
// with the number of records, and a writer on another connection (the
// inspection station) is held off far less than by one statement reading
// the same rows. Bounds are relative to references measured in the same
// run; the figures themselves are printed by bench_export.
#include "db/detectdatadb.h"
#include "tests/support/exportfixture.h"
#include "tests/support/exportrun.h"
#include "tests/support/onestatementread.h"
#include "tests/support/stationwriter.h"

#include <QtTest>
#include <QTextCodec>

#include <memory>

namespace {

const ExportFixture Small{QStringLiteral("2024-05-01 00:00:00"),
                          QStringLiteral("2024-05-02 00:00:00"), 1000, 60};
const ExportFixture Large{QStringLiteral("2024-05-02 00:00:00"),
                          QStringLiteral("2024-06-01 00:00:00"), 300000, 2};

// Heading, column titles, then after the records the total, the time stamp
// and the user.
constexpr int LinesBeforeRecords = 2;
constexpr int LinesAfterRecords = 3;
constexpr int FieldsPerRecord = 7;

// The export reads in chunks of a thousand records, so the station waits for
// one chunk at a time, a tiny part of the whole export.
constexpr qint64 ExportPerLongestWait = 4;

QString recordProblem(const QByteArray &line, int index, const ExportFixture &fixture)
{
    const QStringList fields = QString::fromLatin1(line).trimmed().split(QLatin1Char(','));
    const QStringList expected{QString::number(index + 1), fixture.timeOf(index),
                               ExportFixture::modelOf(index)};
    if (fields.size() == FieldsPerRecord && fields.mid(0, expected.size()) == expected)
        return QString();
    return QStringLiteral("record %1 reads \"%2\", expected it to start with \"%3\"")
        .arg(index + 1)
        .arg(QString::fromLatin1(line).trimmed(), expected.join(QLatin1Char(',')));
}

// What is wrong with the export of `fixture`'s records in `path`; empty when
// every record is there once, in time order, numbered from 1, and the total
// counts them.
QString exportProblem(const QString &path, const ExportFixture &fixture)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    for (int i = 0; i < LinesBeforeRecords; ++i)
        file.readLine();
    for (int i = 0; i < fixture.records; ++i) {
        const QString problem = recordProblem(file.readLine(), i, fixture);
        if (!problem.isEmpty())
            return problem;
    }
    const QString total = QTextCodec::codecForLocale()->toUnicode(file.readLine()).trimmed();
    if (total != QStringLiteral("总数,%1").arg(fixture.records))
        return QStringLiteral("the total reads \"%1\"").arg(total);
    for (int i = 1; i < LinesAfterRecords; ++i)
        file.readLine();
    return file.atEnd() ? QString() : QStringLiteral("lines follow the user line");
}

int stationRows(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    const bool ok = query.exec(QStringLiteral("select count(*) from %1 where time = '%2'")
                                   .arg(table, QLatin1String(StationWriter::Time)))
        && query.next();
    return ok ? query.value(0).toInt() : -1;
}

} // namespace

class tst_ExportVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void memoryDoesNotGrowWithRecords();
    void oneStatementHoldsTheStationOff();
    void stationWritesBesideTheExport();

private:
    // Runs an export of `fixture`'s records into `name`; its time in ms, or -1.
    qint64 runExport(const ExportFixture &fixture, const QString &name);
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
    QVERIFY(Small.addTo(*m_fixture));
    QVERIFY(Large.addTo(*m_fixture));
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_ExportVolume::cleanupTestCase()
{
    m_db.reset();
    m_fixture.reset();
}

qint64 tst_ExportVolume::runExport(const ExportFixture &fixture, const QString &name)
{
    ExportRun run(m_db.get(), fixture.selection(), target(name));
    return run.run();
}

// Holding every record, or the whole file, in memory until the end would
// make the peak grow by at least the file's size.
void tst_ExportVolume::memoryDoesNotGrowWithRecords()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory in quarantine");
#endif
    if (!PeakMemory::reset() || PeakMemory::residentKiB() < 0)
        QSKIP("the peak resident memory cannot be measured here");

    QVERIFY(runExport(Small, QStringLiteral("small.csv")) >= 0);
    const qint64 small = PeakMemory::residentKiB();
    QVERIFY(PeakMemory::reset());
    QVERIFY(runExport(Large, QStringLiteral("large.csv")) >= 0);
    const qint64 large = PeakMemory::residentKiB();

    const QString problem = exportProblem(target(QStringLiteral("large.csv")), Large);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const qint64 fileKiB = QFileInfo(target(QStringLiteral("large.csv"))).size() / 1024;
    QVERIFY2(large - small < fileKiB / 2,
             qPrintable(QStringLiteral("the peak grew by %1 KiB for a file of %2 KiB")
                            .arg(large - small).arg(fileKiB)));
}

// The station's measure sees a read lock held for long: beside one statement
// reading the same rows, a write waits for most of that statement.
void tst_ExportVolume::oneStatementHoldsTheStationOff()
{
    StationWriter station(m_fixture->path(), StationWriter::Flush::Never);
    OneStatementRead read(m_db.get(), Large.selectSql());
    station.start();
    read.start();
    QVERIFY(read.wait(300000));
    station.finish();
    QCOMPARE(read.rows(), Large.records);
    QCOMPARE(station.failures(), 0);
    QVERIFY2(station.longestWriteMs() * 2 > read.elapsedMs(),
             qPrintable(QStringLiteral("the longest write took %1 ms beside a statement of %2 ms")
                            .arg(station.longestWriteMs()).arg(read.elapsedMs())));
}

// The station writes every few milliseconds while the records are exported:
// every write succeeds, the file holds exactly the period's records, and no
// write waits for more than a small part of the export.
void tst_ExportVolume::stationWritesBesideTheExport()
{
    const int rowsBefore = stationRows(m_fixture->database(), QStringLiteral("wftable"));
    const int logsBefore = stationRows(m_fixture->database(), QStringLiteral("warningtable"));
    StationWriter station(m_fixture->path(), StationWriter::Flush::Never);
    station.start();
    const qint64 exportMs = runExport(Large, QStringLiteral("beside.csv"));
    station.finish();
    QVERIFY(exportMs >= 0);

    const QString problem = exportProblem(target(QStringLiteral("beside.csv")), Large);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(station.failures(), 0);
    QVERIFY2(station.written() > 10, qPrintable(QString::number(station.written())));
    QCOMPARE(stationRows(m_fixture->database(), QStringLiteral("wftable")) - rowsBefore,
             station.written());
    QCOMPARE(stationRows(m_fixture->database(), QStringLiteral("warningtable")) - logsBefore,
             station.written());
    QVERIFY2(station.longestWriteMs() * ExportPerLongestWait < exportMs,
             qPrintable(QStringLiteral("a write waited %1 ms during an export of %2 ms")
                            .arg(station.longestWriteMs()).arg(exportMs)));
}

QTEST_GUILESS_MAIN(tst_ExportVolume)
#include "tst_exportvolume.moc"
