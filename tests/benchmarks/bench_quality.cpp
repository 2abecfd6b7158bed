// Measures the quality page on a year of records: the X̄–S per hour of one
// model read in slices, alone and as the whole run with every model's NG
// share (cold: every record read from the file; warm: the days that are
// over from the per-day roll-up), beside the same grouping as one
// in-process SQLite C API statement and as the sqlite3 shell running it;
// the station's longest write beside each; and the GUI thread's longest
// stall while the page draws a year of hourly subgroups, beside the idle
// event loop's.
//
// Usage: bench_quality [--folder PATH] [records] [days] [station rows/s]
//        (default: 1000000 365 20)
// The records, twelve models in turn, each with a 500-byte picture, spread
// evenly over `days` from 2019-01-01 (and again up to today, for the
// roll-up), on disk in /var/tmp or PATH.
//
// bench_quality --plant [records] [days] [lines] [--folder PATH]
//        (default: 1000000 365 2)
// The same over the plant, in a throwaway PostgreSQL cluster of its own:
// `lines` lines of those records shipped without pictures, then the run of
// one model for one line and for all lines (QualityData through the
// viewer's PlantDatabase, in process), beside psql running the run's reads
// as one statement each (the model's readings, the hours' NG share). The
// line files go to the folder (default /var/tmp).
#include "db/detectdatadb.h"
#include "db/plantaddress.h"
#include "db/plantdatabase.h"
#include "db/plantreadings.h"
#include "jobs/jobcontext.h"
#include "quality/qualityanalysis.h"
#include "quality/qualitycharts.h"
#include "db/periodslices.h"
#include "quality/qualitydata.h"
#include "quality/qualitytally.h"
#include "stats/dayrollup.h"
#include "stats/statisticsrollup.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/besidestation.h"
#include "tests/benchmarks/psqltiming.h"
#include "tests/benchmarks/sqlitereference.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"
#include "tests/support/heartbeat.h"
#include "tests/support/plantcluster.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/shipperrun.h"
#include "tests/support/stationwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QDateTime First(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);
constexpr int Models = 12;
constexpr int Repetitions = 5;
constexpr int WarmRuns = 3;
// Long enough for the charts, laid out one per turn of the event loop, to be
// all drawn before the next run.
constexpr int SettleMs = 300;
constexpr int IdleSliceMs = 100;

const char *const Reference =
    "select substr(time,1,13), count(diameter), avg(diameter),"
    " sum((diameter-432)*(diameter-432)) from wftable"
    " where time >= ?1 and time <= ?2 and model = ?3 group by 1";
// The whole run's reading as one statement: the model's X̄–S and every
// model's NG share per hour from the same records.
const char *const RunReference =
    "select substr(time,1,13), count(*), sum(model = 'NG'),"
    " count(case when model = ?3 then diameter end),"
    " avg(case when model = ?3 then diameter end),"
    " sum(case when model = ?3 then (diameter-432)*(diameter-432) end) from wftable"
    " where time >= ?1 and time <= ?2 group by 1";

QString at(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool fill(FixtureDb &fixture, int records, int days, const QDate &firstDay = First.date())
{
    const QByteArray picture(500, 'p');
    const double step = days * 86400.0 / records;
    const QDateTime first(firstDay, QTime(0, 0), Qt::UTC);
    return fixture.addRecords(records, [&](int i) {
        FixtureDb::Record record(at(first.addSecs(qint64(i * step))),
                                 QStringLiteral("M%1").arg(i % Models));
        record.diameter = 432 + ((i * 7919) % 2001 - 1000) / 1000.0 + (i / 100000) * 0.05;
        record.pic = picture;
        return record;
    });
}

int stationRowsPerSecond = 20;

struct Figure
{
    qint64 ms = -1;
    qint64 stationWriteMs = -1;
};

Figure beside(const QString &path, const std::function<void()> &read)
{
    const BesideStation run = BesideStation::run(path, stationRowsPerSecond, read);
    return {run.ms, run.stationWriteMs};
}

// The reference statement through the SQLite C API beside the station,
// waiting for its lock as the viewer's connections do; -1 ms when it failed.
// `groups`: the groups it read.
Figure referenceBeside(const QString &path, const QString &start, const QString &end,
                       const char *reference, int *groups = nullptr)
{
    SqliteReference sqlite(path);
    const BoundStatement statement{QString::fromLatin1(reference),
                                   {start, end, QStringLiteral("M0")}};
    double ms = -1;
    Figure figure = beside(path, [&] { ms = sqlite.runMs({statement}); });
    if (ms < 0)
        figure.ms = -1;
    if (groups)
        *groups = ms < 0 ? -1 : int(sqlite.rows());
    return figure;
}

qint64 shellMs(const QString &path, const QString &start, const QString &end,
               const char *reference = Reference)
{
    QString statement = QString::fromLatin1(reference);
    statement.replace(QStringLiteral("?1"), QLatin1Char('\'') + start + QLatin1Char('\''));
    statement.replace(QStringLiteral("?2"), QLatin1Char('\'') + end + QLatin1Char('\''));
    statement.replace(QStringLiteral("?3"), QStringLiteral("'M0'"));
    QElapsedTimer clock;
    clock.start();
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {path, statement});
    const bool ok = sqlite.waitForFinished(-1) && sqlite.exitCode() == 0;
    return ok ? clock.elapsed() : -1;
}

// The longest stall of the event loop in each of `Repetitions` runs of
// `action`, its paint events served, sorted: the first run is the first
// drawing of the charts.
QVector<qint64> stalls(Heartbeat &beat, const std::function<void()> &action)
{
    QVector<qint64> longest;
    for (int run = 0; run < Repetitions; ++run) {
        beat.reset();
        QTimer::singleShot(0, action);
        Heartbeat::waitUntil([] { return false; }, SettleMs);
        longest << beat.longest();
    }
    return longest;
}

void printStalls(const char *what, QVector<qint64> figures)
{
    const qint64 first = figures.first();
    std::sort(figures.begin(), figures.end());
    std::printf("  %-36s GUI stall first %4lld ms, longest %4lld ms, median %4lld ms\n", what,
                first, figures.last(), figures.at(figures.size() / 2));
}

// A year of hourly subgroups of five, made up in memory.
QualityResult madeUpYear()
{
    QualityResult result;
    for (int hour = 0; hour < 365 * 24; ++hour) {
        QualitySubgroup subgroup;
        for (int i = 0; i < 5; ++i)
            subgroup.stats.add(432 + ((hour * 31 + i * 17) % 21 - 10) / 10.0);
        subgroup.scored = 5;
        subgroup.belowThreshold = hour % 7 == 0;
        result.subgroups << subgroup;
        result.ngShares << NgShare{QString::number(hour), 60, hour % 5};
    }
    return result;
}

void measureReading(const QString &path, int days)
{
    DetectDataDB db(path, QStringLiteral("QSQLITE"));
    db.openDataBase();
    const QString start = at(First);
    const QString end = at(First.addDays(days).addSecs(-1));
    const QualityRequest request(Period(First, First.addDays(days).addSecs(-1)),
                                 QStringLiteral("M0"), QualityMeasure(QualityMeasure::Diameter));
    // The X̄–S alone: the model's rows in slices, as the run reads them.
    QualityTally tally(request);
    const Figure measure = beside(path, [&] {
        PeriodSlices(db, request.selection()).readRows(tally.columns(), [&](const StatementRows &row) {
            tally.add(row);
        });
    });
    QualityResult result;
    const Figure sliced = beside(path, [&] {
        QualityData work(request);
        DirectJob job(&db);
        result = job.run(work);
    });
    int groups = 0;
    const Figure reference = referenceBeside(path, start, end, Reference, &groups);
    const qint64 shell = shellMs(path, start, end);
    const Figure runReference = referenceBeside(path, start, end, RunReference);
    const qint64 runShell = shellMs(path, start, end, RunReference);
    std::printf("%-6d %8lld %9d | %10lld %10lld | %10lld %10lld | %10lld %10lld | %11lld ms"
                " %11lld ms %11lld ms   same hours %s\n",
                days, result.records, int(result.subgroups.size()), measure.ms, sliced.ms,
                reference.ms, shell, runReference.ms, runShell, measure.stationWriteMs,
                sliced.stationWriteMs, reference.stationWriteMs,
                groups == result.subgroups.size() ? "yes" : "NO");
}

// The run with the roll-up: the first reads every day and stores it, the
// warm ones after it take the days that are over from the file.
void measureRollup(const QString &path, const QString &rollupFile, int days)
{
    DetectDataDB db(path, QStringLiteral("QSQLITE"));
    db.openDataBase();
    const QDateTime first = QDateTime(QDate::currentDate().addDays(-days), QTime(0, 0), Qt::UTC);
    QualityRequest request(Period(first, first.addDays(days + 1).addSecs(-1)), QStringLiteral("M0"),
                           QualityMeasure(QualityMeasure::Diameter));
    request.setTolerance(Tolerance(432, 431.5, 432.5));
    auto rollup = std::make_shared<StatisticsRollup>(rollupFile);
    QualityResult result;
    const auto once = [&] {
        QualityData work(request, rollup);
        DirectJob job(&db);
        result = job.run(work);
    };
    const Figure storing = beside(path, once);
    qint64 warm = -1;
    qint64 warmStation = -1;
    for (int run = 0; run < WarmRuns; ++run) {
        const Figure figure = beside(path, once);
        if (warm < 0 || figure.ms < warm)
            warm = figure.ms;
        warmStation = std::max(warmStation, figure.stationWriteMs);
    }
    QualityResult cold;
    const Figure read = beside(path, [&] {
        QualityData work(request);
        DirectJob job(&db);
        cold = job.run(work);
    });
    const QString start = at(request.period().start());
    const QString end = at(request.period().end());
    const Figure reference = referenceBeside(path, start, end, RunReference);
    const qint64 shell = shellMs(path, start, end, RunReference);
    std::printf("%-6d %8lld %9d | %10lld %10lld %10lld | %10lld %10lld | %11lld ms %11lld ms"
                "   same records %s\n",
                days, result.records, int(result.subgroups.size()), read.ms, storing.ms, warm,
                reference.ms, shell, storing.stationWriteMs, warmStation,
                result.records == cold.records && result.subgroups.size() == cold.subgroups.size()
                    ? "yes"
                    : "NO");
}

void measureDrawing()
{
    const Tolerance tolerance(432, 430.5, 433.5);
    const QualityAnalysis analysis(madeUpYear(), tolerance);
    QualityCharts charts;
    charts.resize(900, 560);
    charts.show();
    Heartbeat beat;
    std::printf("the charts of %d hourly subgroups, %d runs\n",
                int(analysis.result().subgroups.size()), Repetitions);
    printStalls("idle event loop", stalls(beat, [] {}));
    printStalls("drawing the charts",
                stalls(beat, [&] { charts.showAnalysis(analysis, tolerance); }));
}

// The quality run of `request` over the plant, best of `Repetitions`.
qint64 plantRunMs(PlantDatabase &plant, const QualityRequest &request, QualityResult &result)
{
    qint64 best = -1;
    for (int run = 0; run < Repetitions; ++run) {
        std::atomic_bool stop{false};
        JobContext context(&plant, stop, [](const std::function<void(Job &)> &) {});
        QElapsedTimer clock;
        clock.start();
        result = QualityData(request)(context);
        best = best < 0 ? clock.elapsed() : std::min(best, clock.elapsed());
    }
    return best;
}

// psql running the run's reads as one statement each, the best round's ms:
// the model's readings of each line read (added) and the hours' NG share.
struct PsqlRun
{
    double readingsMs = 0;
    double sharesMs = 0;
};

PsqlRun psqlRun(const PlantCluster &cluster, const QString &address, const QualityRequest &request,
                const QStringList &lines, int records)
{
    const PlantReadings statements(request.period(), request.model(), request.measure().column());
    PsqlRun run;
    run.sharesMs = PsqlTiming::bestMs(cluster, address, statements.hourShares(request.line()), Repetitions);
    for (const QString &line : lines)
        run.readingsMs += PsqlTiming::bestMs(cluster, address, statements.firstChunk(line, records),
                                             Repetitions);
    return run;
}

void printPlantRun(const char *what, qint64 ms, const PsqlRun &psql, const QualityResult &result)
{
    std::printf("  %-10s %8lld records %6d hours | viewer %8lld ms | psql %8.1f ms"
                " (readings %.1f ms, NG share %.1f ms)\n",
                what, result.records, int(result.subgroups.size()), ms,
                psql.readingsMs + psql.sharesMs, psql.readingsMs, psql.sharesMs);
}

int measurePlant(const BenchFolder &folder, int records, int days, int lineCount)
{
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<std::unique_ptr<FixtureDb>> files;
    QMap<QString, QString> lines;
    std::printf("filling %d lines of %d records of %d models over %d days, shipping them ...\n",
                lineCount, records, Models, days);
    for (int i = 0; i < lineCount; ++i) {
        folders.push_back(std::make_unique<QTemporaryDir>(folder.scratchTemplate(QStringLiteral("bench-quality-plant"))));
        files.push_back(std::make_unique<FixtureDb>(folders.back()->path()));
        if (!fill(*files.back(), records, days))
            return 1;
        lines.insert(QStringLiteral("L%1").arg(i), files.back()->path());
    }
    PlantCluster cluster;
    const QString address = cluster.createDatabase();
    QString problem;
    if (ShipperRun(address, lines, {{QStringLiteral("shipPictures"), QStringLiteral("none")}}).once(&problem) != 0) {
        std::fprintf(stderr, "could not ship the lines: %s\n", qPrintable(problem));
        return 1;
    }
    PlantDatabase plant(PlantAddress::parse(address));
    if (!plant.open()) {
        std::fprintf(stderr, "could not open the plant: %s\n", qPrintable(plant.problem()));
        return 1;
    }
    QualityRequest request(Period(First, First.addDays(days).addSecs(-1)), QStringLiteral("M0"),
                           QualityMeasure(QualityMeasure::Diameter));
    std::printf("the quality run of one model's diameter by the hour over %d days, best of %d;\n"
                "psql: the model's readings in one statement and the hours' NG share\n",
                days, Repetitions);
    QualityResult result;
    request.setLine(lines.firstKey());
    qint64 ms = plantRunMs(plant, request, result);
    printPlantRun("one line", ms, psqlRun(cluster, address, request, {lines.firstKey()}, records),
                  result);
    request.setLine(std::nullopt);
    ms = plantRunMs(plant, request, result);
    printPlantRun("all lines", ms, psqlRun(cluster, address, request, lines.keys(), records),
                  result);
    return 0;
}

int runInCluster(const QStringList &arguments)
{
    QProcess cluster;
    cluster.setProcessChannelMode(QProcess::ForwardedChannels);
    cluster.start(QStringLiteral("bash"),
                  QStringList{QStringLiteral(RIMSCAN_PGCLUSTER), QStringLiteral("run")} + arguments);
    cluster.waitForFinished(-1);
    return cluster.exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.removeAll(QStringLiteral("--plant")) > 0) {
        if (qEnvironmentVariableIsEmpty("PLANT_CLUSTER"))
            return runInCluster(app.arguments());
        const BenchFolder folder(args);
        return measurePlant(folder, args.value(1, QStringLiteral("1000000")).toInt(),
                            args.value(2, QStringLiteral("365")).toInt(),
                            args.value(3, QStringLiteral("2")).toInt());
    }
    const BenchFolder base(args);
    const int records = args.value(1, QStringLiteral("1000000")).toInt();
    const int days = args.value(2, QStringLiteral("365")).toInt();
    stationRowsPerSecond = args.value(3, QStringLiteral("20")).toInt();

    measureDrawing();
    QTemporaryDir folder(base.scratchTemplate(QStringLiteral("bench-quality")));
    FixtureDb fixture(folder.path());
    std::printf("filling %d records of %d models over %d days; the station writes %d rows/s ...\n",
                records, Models, days, stationRowsPerSecond);
    if (!fill(fixture, records, days))
        return 1;
    std::printf("X̄–S per hour of one model, read cold (no roll-up)\n");
    std::printf("X̄–S: the model's rows only; run: with the NG share of all models\n");
    std::printf("X̄–S beside the reference of the X̄–S alone; run beside the run's reference:\n"
                "the model's X̄–S and every model's NG share per hour in one statement\n");
    std::printf("%-6s %8s %9s | %10s %10s | %10s %10s | %10s %10s | %14s %14s %14s\n", "days",
                "records", "hours", "X̄–S ms", "run ms", "C API ms", "sqlite3 ms", "run C API",
                "run sqlite3", "station X̄–S", "station run", "station C API");
    for (const int period : {31, 365}) {
        if (period <= days)
            measureReading(fixture.path(), period);
    }
    // The station's days end today, so that the roll-up has days that are over.
    QTemporaryDir recent(base.scratchTemplate(QStringLiteral("bench-quality-rollup")));
    FixtureDb recentFixture(recent.path());
    std::printf("filling %d records again, the last day today ...\n", records);
    if (!fill(recentFixture, records, days, QDate::currentDate().addDays(1 - days)))
        return 1;
    std::printf("the run with the per-day roll-up (NG share of all models included);\n"
                "first: reads every day and stores it; warm: best of %d runs after it\n",
                WarmRuns);
    std::printf("%-6s %8s %9s | %10s %10s %10s | %10s %10s | %14s %14s\n", "days", "records",
                "hours", "cold ms", "first ms", "warm ms", "run C API", "run sqlite3",
                "station first", "station warm");
    measureRollup(recentFixture.path(), recent.filePath(QLatin1String(DayRollup::FileName)),
                  days - 1);
    return 0;
}
