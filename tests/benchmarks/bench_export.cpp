// Measures a CSV export of many production records, each figure beside a
// reference from the same run: throughput beside the same statement read in
// process through the SQLite C API (the limit) and beside the sqlite3 shell
// writing the same rows and columns with -csv (a process of its own), peak
// memory beside a small export, the export and the in-process read alone
// and each beside a station writing 20 rows/s (with the lock waits of the
// export's connections apart from the rest of its time, the same export
// writing its file into RAM, the station's mean write alone and its longest
// write beside each), and the station's longest
// wait beside the station writing alone and beside one statement reading
// the same rows.
//
// Usage: bench_export [--folder PATH] [records ...]   (default: 300000)
// Each size fills a file in a folder on disk (default /var/tmp) with that
// many records two seconds apart, plus a thousand records of the day before
// for the small export.
#include "db/detectdatadb.h"
#include "tests/benchmarks/besidestation.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/sqlitereference.h"
#include "tests/support/exportfixture.h"
#include "tests/support/exportrun.h"
#include "tests/support/onestatementread.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/stationwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// How long the station writes alone for its reference waits.
constexpr unsigned long StationAloneMs = 3000;
// A line's pace.
constexpr int StationRowsPerSecond = 20;

const ExportFixture Small(QStringLiteral("2024-05-01 00:00:00"),
                          QStringLiteral("2024-05-02 00:00:00"), 1000, 60);

ExportFixture largeFixture(int records)
{
    return ExportFixture(QStringLiteral("2024-05-02 00:00:00"),
                         QStringLiteral("2029-01-01 00:00:00"), records, 2);
}

// What every measurement of one size works on.
struct Setup
{
    DetectDataDB &db;
    const QString path;   // the detection database
    const QDir folder;    // receives the CSV files
    const ExportFixture large;

    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }
};

void reportRate(const char *name, int records, qint64 ms, const char *note)
{
    std::printf("  %-36s %9d records in %7lld ms = %9.0f records/s %s\n", name, records, ms,
                ms > 0 ? records * 1000.0 / ms : 0.0, note);
}

void reportStation(const char *name, const StationWriter &station)
{
    std::printf("  station %-28s %5d writes, %d failed, longest wait %5lld ms, "
                "longest write %5lld ms, mean write %5.1f ms\n",
                name, station.written(), station.failures(), station.longestWaitMs(),
                station.longestWriteMs(), station.meanWriteMs());
}

// Milliseconds the sqlite3 shell takes to write `fixture`'s rows as CSV, or -1.
qint64 shellMs(const QString &db, const ExportFixture &fixture, const QString &csv)
{
    QProcess shell;
    shell.setStandardOutputFile(csv);
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db, fixture.selectSql()});
    const bool ok = shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit
        && shell.exitCode() == 0;
    return ok ? clock.elapsed() : -1;
}

void throughput(const Setup &setup)
{
    std::printf(" throughput\n");
    const int records = setup.large.records;
    ExportRun run(&setup.db, setup.large.selection(), setup.file("export.csv"));
    const qint64 exportMs = run.run();
    reportRate("export", records, exportMs, exportMs < 0 ? "(FAILED)" : "");
    const QString csv = setup.file("sqlite3.csv");
    const qint64 toolMs = shellMs(setup.path, setup.large, csv);
    SqliteReference sqlite(setup.path);
    const double limitMs = sqlite.runMs({{setup.large.selectSql(), {}}});
    reportRate("C API in process, same statement", records, qint64(limitMs),
               sqlite.rows() == records ? "(the limit)" : "(reference FAILED)");
    reportRate("sqlite3 -csv, same rows and columns", records, toolMs,
               lineCount(csv) == records ? "(a process, writing CSV)" : "(reference FAILED)");
}

// The export writing its file into a RAM-backed folder, the database still
// on disk: what the export's own writes lose to the station's flushes of
// the same disk, apart from what its reads lose.
double exportIntoMemoryMs(const Setup &setup)
{
    const QTemporaryDir memory(scratchTemplate(QStringLiteral("bench_export-csv")));
    ExportRun run(&setup.db, setup.large.selection(), memory.filePath(QStringLiteral("line.csv")));
    return double(run.run());
}

// The export and the same statement in process, alone and each beside a
// station of its own at a line's pace, with that station's longest write;
// for the export, the naps its connections took waiting for the station's
// lock, apart from the rest of its time.
void besideLine(const Setup &setup)
{
    std::printf(" beside a station writing %d rows/s (flushing to disk)\n", StationRowsPerSecond);
    const auto exportMs = [&] {
        ExportRun run(&setup.db, setup.large.selection(), setup.file("line.csv"));
        return double(run.run());
    };
    SqliteReference sqlite(setup.path);
    const auto limitMs = [&] { return sqlite.runMs({{setup.large.selectSql(), {}}}); };
    const double exportAlone = exportMs();
    const double limitAlone = limitMs();
    // Its commits lock every reader out while they flush: what a read that
    // lets it write waits for at the least.
    {
        StationWriter alone(setup.path);
        alone.setRowsPerSecond(StationRowsPerSecond);
        alone.start();
        QThread::msleep(StationAloneMs);
        alone.finish();
        reportStation("alone, flushing", alone);
    }
    double exportBeside = 0;
    const DataBaseSql::LockNaps before = DataBaseSql::lockNapsOfProcess();
    const BesideStation exportRun = BesideStation::run(setup.path, StationRowsPerSecond,
                                                       [&] { exportBeside = exportMs(); });
    const DataBaseSql::LockNaps after = DataBaseSql::lockNapsOfProcess();
    double inMemoryBeside = 0;
    const BesideStation inMemoryRun = BesideStation::run(
        setup.path, StationRowsPerSecond, [&] { inMemoryBeside = exportIntoMemoryMs(setup); });
    double limitBeside = 0;
    const BesideStation limitRun = BesideStation::run(setup.path, StationRowsPerSecond,
                                                      [&] { limitBeside = limitMs(); });
    std::printf("  export         alone %8.0f ms, beside %8.0f ms = %5.2fx; lock naps %lld, "
                "%.1f ms; station's longest write %lld ms\n",
                exportAlone, exportBeside, exportBeside / qMax(exportAlone, 1.0),
                after.naps - before.naps, after.ms - before.ms, exportRun.stationWriteMs);
    std::printf("  export, its file in RAM,  beside %8.0f ms = %5.2fx alone; station's longest "
                "write %lld ms\n",
                inMemoryBeside, inMemoryBeside / qMax(exportAlone, 1.0),
                inMemoryRun.stationWriteMs);
    std::printf("  C API (limit)  alone %8.0f ms, beside %8.0f ms = %5.2fx; station's longest "
                "write %lld ms\n",
                limitAlone, limitBeside, limitBeside / qMax(limitAlone, 1.0),
                limitRun.stationWriteMs);
    std::printf("  export beside / C API beside %.2fx\n", exportBeside / qMax(limitBeside, 1.0));
}

// Peak resident memory of an export of `fixture`'s records, -1 when unknown.
qint64 exportPeakKiB(DetectDataDB &db, const ExportFixture &fixture, const QString &csv)
{
    if (!PeakMemory::reset())
        return -1;
    ExportRun run(&db, fixture.selection(), csv);
    return run.run() < 0 ? -1 : PeakMemory::residentKiB();
}

void memory(const Setup &setup)
{
    const qint64 small = exportPeakKiB(setup.db, Small, setup.file("small.csv"));
    const qint64 large = exportPeakKiB(setup.db, setup.large, setup.file("large.csv"));
    std::printf(" peak resident memory: %lld KiB exporting %d records, %lld KiB exporting %d "
                "records (reference), %+lld KiB\n",
                large, setup.large.records, small, Small.records, large - small);
}

// The station writes while `work` runs.
void beside(const QString &path, const char *name, const std::function<void()> &work)
{
    StationWriter station(path, StationWriter::Flush::Never);
    station.start();
    work();
    station.finish();
    reportStation(name, station);
}

void stationWaits(const Setup &setup)
{
    std::printf(" the station's waits (no disk flushes)\n");
    beside(setup.path, "beside the export", [&] {
        ExportRun run(&setup.db, setup.large.selection(), setup.file("beside.csv"));
        const qint64 ms = run.run();
        std::printf("  export beside the station: %lld ms%s\n", ms, ms < 0 ? " (FAILED)" : "");
    });
    beside(setup.path, "beside one statement", [&] {
        OneStatementRead read(&setup.db, setup.large.selectSql());
        read.start();
        read.wait();
        std::printf("  one statement read %d records in %lld ms\n", read.rows(),
                    read.elapsedMs());
    });
    beside(setup.path, "alone (reference)", [] { QThread::msleep(StationAloneMs); });
}

void benchmark(const BenchFolder &base, int records)
{
    QTemporaryDir scratch(base.scratchTemplate(QStringLiteral("bench_export")));
    const ExportFixture large = largeFixture(records);
    std::printf("%d production records with a small picture each\n", records);
    FixtureDb fixture(scratch.path());
    if (!fixture.isValid() || !Small.addTo(fixture) || !large.addTo(fixture)) {
        std::printf(" the fixture could not be written\n");
        return;
    }
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    if (!db.openDataBase())
        return;
    const Setup setup{db, fixture.path(), QDir(scratch.path()), large};
    throughput(setup);
    besideLine(setup);
    memory(setup);
    stationWaits(setup);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const BenchFolder base(arguments);
    QList<int> sizes;
    for (const QString &argument : qAsConst(arguments))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {300000};
    for (int records : sizes)
        benchmark(base, records);
    return 0;
}
