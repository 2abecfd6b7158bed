// Measures a CSV export of many production records, each figure beside a
// reference from the same run: throughput beside the same statement read in
// process through the SQLite C API (the limit) and beside the sqlite3 shell
// writing the same rows and columns with -csv (a process of its own), peak
// memory beside a small export, the export and the in-process read alone
// and each beside a station writing 20 rows/s (with where the export's time
// beside it goes: its lock waits, the station's commits, the pages read
// again after them, the rest; the same export writing its file into RAM,
// the station's mean write alone and its longest write beside each), and
// the station's longest
// wait beside the station writing alone and beside one statement reading
// the same rows.
//
// Usage: bench_export [--folder PATH] [records ...]   (default: 300000)
// Each size fills a file in a folder on disk (default /var/tmp) with that
// many records two seconds apart, plus a thousand records of the day before
// for the small export.
#include "db/detectdatadb.h"
#include "export/recordfileexport.h"
#include "tests/benchmarks/besidestation.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/exportbench.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// How long the station writes alone for its reference waits.
constexpr unsigned long StationAloneMs = 3000;
// A line's pace.
constexpr int StationRowsPerSecond = 20;

void reportStation(const char *name, const StationWriter &station)
{
    std::printf("  station %-28s %5d writes, %d failed, longest wait %5lld ms, "
                "longest write %5lld ms, mean write %5.1f ms\n",
                name, station.written(), station.failures(), station.longestWaitMs(),
                station.longestWriteMs(), station.meanWriteMs());
}

void throughput(const ExportBench &setup)
{
    std::printf(" throughput\n");
    const int records = setup.large().records;
    ExportRun run(&setup.db(), setup.large().selection(), setup.file("export.csv"));
    const qint64 exportMs = run.run();
    ExportBench::reportRate("export", records, exportMs, exportMs < 0 ? "(FAILED)" : "");
    const QString csv = setup.file("sqlite3.csv");
    const qint64 toolMs = setup.shellMs(setup.large(), csv);
    SqliteReference sqlite(setup.path());
    const double limitMs = sqlite.runMs({{setup.large().selectSql(), {}}});
    ExportBench::reportRate("C API in process, same statement", records, qint64(limitMs),
               sqlite.rows() == records ? "(the limit)" : "(reference FAILED)");
    ExportBench::reportRate("sqlite3 -csv, same rows and columns", records, toolMs,
               lineCount(csv) == records ? "(a process, writing CSV)" : "(reference FAILED)");
}

// The export writing its file into a RAM-backed folder, the database still
// on disk: what the export's own writes lose to the station's flushes of
// the same disk, apart from what its reads lose.
double exportIntoMemoryMs(const ExportBench &setup)
{
    const QTemporaryDir memory(scratchTemplate(QStringLiteral("bench_export-csv")));
    ExportRun run(&setup.db(), setup.large().selection(), memory.filePath(QStringLiteral("line.csv")));
    return double(run.run());
}

// One export's time, the naps its connections took waiting for locks and
// the pages they read from the file.
struct ExportFigure
{
    double ms = 0;
    DataBaseSql::LockNaps naps;
    qint64 pages = 0;

    static ExportFigure of(const ExportBench &setup, const std::function<double()> &run)
    {
        const DataBaseSql::LockNaps napsBefore = DataBaseSql::lockNapsOfProcess();
        const qint64 pagesBefore = setup.db().pagesRead();
        ExportFigure figure;
        figure.ms = run();
        const DataBaseSql::LockNaps napsAfter = DataBaseSql::lockNapsOfProcess();
        figure.naps = {napsAfter.locksMet - napsBefore.locksMet, napsAfter.naps - napsBefore.naps,
                       napsAfter.ms - napsBefore.ms};
        figure.pages = setup.db().pagesRead() - pagesBefore;
        return figure;
    }
};

// Where the export's time beside the station goes beyond its time alone:
// the naps its connections took waiting for the station's lock, the part of
// them the station's commits took (no reader can read while one flushes),
// the pages read again because a commit emptied the page cache (costed at
// the in-process read's time a page alone, which holds more than the page's
// read: an upper bound), and what is left beyond the commits and the naps.
void reportCosts(const ExportFigure &alone, const ExportFigure &beside,
                 const BesideStation &station, double limitMsPerPage, int chunks)
{
    const qint64 pagesAgain = beside.pages - alone.pages;
    const double refillMs = std::max<qint64>(pagesAgain, 0) * limitMsPerPage;
    const double extraMs = beside.ms - alone.ms;
    std::printf("  export beside - alone = %+.0f ms: the station's %d commits %.1f ms, beyond "
                "them %+.0f ms; %lld of its %d chunks met the lock, %lld naps of %.1f ms, "
                "beyond them %+.0f ms; pages read %lld alone, %lld beside (%+lld, at most "
                "%.1f ms)\n",
                extraMs, station.stationCommits, station.stationCommitMs,
                extraMs - station.stationCommitMs, beside.naps.locksMet, chunks, beside.naps.naps,
                beside.naps.ms, extraMs - beside.naps.ms, alone.pages, beside.pages, pagesAgain,
                refillMs);
}

// The export and the same statement in process, alone and each beside a
// station of its own at a line's pace, with that station's longest write;
// for the export, where its time beside the station goes (reportCosts()).
void besideLine(const ExportBench &setup)
{
    std::printf(" beside a station writing %d rows/s (flushing to disk)\n", StationRowsPerSecond);
    const auto exportMs = [&] {
        ExportRun run(&setup.db(), setup.large().selection(), setup.file("line.csv"));
        return double(run.run());
    };
    SqliteReference sqlite(setup.path());
    const auto limitMs = [&] { return sqlite.runMs({{setup.large().selectSql(), {}}}); };
    const ExportFigure exportAlone = ExportFigure::of(setup, exportMs);
    const qint64 limitPagesBefore = sqlite.pagesRead();
    const double limitAlone = limitMs();
    const qint64 limitPages = sqlite.pagesRead() - limitPagesBefore;
    // Its commits lock every reader out while they flush: what a read that
    // lets it write waits for at the least.
    {
        StationWriter alone(setup.path());
        alone.setRowsPerSecond(StationRowsPerSecond);
        alone.start();
        QThread::msleep(StationAloneMs);
        alone.finish();
        reportStation("alone, flushing", alone);
    }
    ExportFigure exportBeside;
    const BesideStation exportRun = BesideStation::run(setup.path(), StationRowsPerSecond, [&] {
        exportBeside = ExportFigure::of(setup, exportMs);
    });
    double inMemoryBeside = 0;
    const BesideStation inMemoryRun = BesideStation::run(
        setup.path(), StationRowsPerSecond, [&] { inMemoryBeside = exportIntoMemoryMs(setup); });
    double limitBeside = 0;
    const BesideStation limitRun = BesideStation::run(setup.path(), StationRowsPerSecond,
                                                      [&] { limitBeside = limitMs(); });
    std::printf("  export         alone %8.0f ms, beside %8.0f ms = %5.2fx; station's longest "
                "write %lld ms\n",
                exportAlone.ms, exportBeside.ms, exportBeside.ms / qMax(exportAlone.ms, 1.0),
                exportRun.stationWriteMs);
    reportCosts(exportAlone, exportBeside, exportRun,
                limitAlone / qMax<qint64>(limitPages, 1),
                setup.large().records / RecordFileExport::ChunkSize + 1);
    std::printf("  export, its file in RAM,  beside %8.0f ms = %5.2fx alone; station's longest "
                "write %lld ms\n",
                inMemoryBeside, inMemoryBeside / qMax(exportAlone.ms, 1.0),
                inMemoryRun.stationWriteMs);
    std::printf("  C API (limit)  alone %8.0f ms, beside %8.0f ms = %5.2fx; station's longest "
                "write %lld ms, its %d commits %.1f ms\n",
                limitAlone, limitBeside, limitBeside / qMax(limitAlone, 1.0),
                limitRun.stationWriteMs, limitRun.stationCommits, limitRun.stationCommitMs);
    std::printf("  export beside / C API beside %.2fx\n", exportBeside.ms / qMax(limitBeside, 1.0));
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

void stationWaits(const ExportBench &setup)
{
    std::printf(" the station's waits (no disk flushes)\n");
    beside(setup.path(), "beside the export", [&] {
        ExportRun run(&setup.db(), setup.large().selection(), setup.file("beside.csv"));
        const qint64 ms = run.run();
        std::printf("  export beside the station: %lld ms%s\n", ms, ms < 0 ? " (FAILED)" : "");
    });
    beside(setup.path(), "beside one statement", [&] {
        OneStatementRead read(&setup.db(), setup.large().selectSql());
        read.start();
        read.wait();
        std::printf("  one statement read %d records in %lld ms\n", read.rows(),
                    read.elapsedMs());
    });
    beside(setup.path(), "alone (reference)", [] { QThread::msleep(StationAloneMs); });
}

void benchmark(const BenchFolder &base, int records)
{
    const ExportBench setup(base.scratchTemplate(QStringLiteral("bench_export")), records);
    if (!setup.isValid())
        return;
    throughput(setup);
    besideLine(setup);
    setup.reportPeakMemory(RecordWriter::Format::Csv, "exporting");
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
