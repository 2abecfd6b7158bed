// Measures the statistics of a month, 90 days and a year on a large file
// beside a writing station: the time of the sliced count, beside the same
// count with no station, beside one statement over the whole period through
// the viewer's connection and beside the same statements run in process
// through the SQLite C API (the limit), each beside the same station, with
// the station's longest write beside each and alone, and the time the
// viewer's statements waited for the station's lock; where the sliced
// count's time beside the station goes (the station's commits, the lock
// waits, the pages read again after a commit); the counting pass alone
// beside SQLite's GROUP BY of the same rows alone.
// Then the same periods answered with the per-day roll-up: its first
// (cold) run, which fills it, and the next (warm) runs (their median of
// three), which take the days the roll-up holds in memory, and warm runs of
// a roll-up that holds none yet and reads them from its file (file), beside
// the sliced count and the in-process statements, with the warm runs' waits
// for the station and their median with no station; and the cold run with
// no station, its passes apart, beside the in-process count and GROUP BY
// alone.
//
// Usage: bench_statistics [--folder PATH] [--no-pictures] [records] [days] [station rows/s]
//        (default: 1000000 365 20)
// The records, each with a 2 KB picture unless --no-pictures, spread evenly over `days` from
// 2019-01-01, in a folder on disk (default /var/tmp). A roll-up's run is
// timed up to its answer; the store of the days it counted again, which
// comes after the answer, is timed on its own.
#include "db/detectdatadb.h"
#include "db/periodslices.h"
#include "db/productioncounts.h"
#include "db/recordselection.h"
#include "stats/dayrollup.h"
#include "stats/rollupcheck.h"
#include "stats/rollupcount.h"
#include "tests/benchmarks/besidestation.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/sqlitereference.h"
#include "tests/support/fixturedb.h"
#include "tests/support/stationwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

const QDateTime First(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);

QString at(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The statistics of `days` days from the first: as the viewer counts them,
// and as the query-condition map the one statement runs.
RecordSelection statisticsOf(int days)
{
    return RecordSelection::production(Period(First, First.addDays(days)));
}

QVariantMap conditionOf(int days)
{
    return {{QStringLiteral("Type"), 4},
            {QStringLiteral("time1"), at(First)},
            {QStringLiteral("time2"), at(First.addDays(days))},
            {QStringLiteral("CheckType"), QStringLiteral("Count")}};
}

// The statistics as the viewer counts them: the total, then per model.
qint64 sliced(DetectDataDB &db, const RecordSelection &selection)
{
    qint64 total = 0;
    ProductionCounts counts;
    PeriodSlices(db, selection).count(total);
    PeriodSlices(db, selection).countPerModel(counts);
    return total;
}

ProductionCounts slicedCounts(DetectDataDB &db, const RecordSelection &selection)
{
    ProductionCounts counts;
    PeriodSlices(db, selection).countPerModel(counts);
    return counts;
}

// The same as two statements over the whole period.
qint64 oneStatement(DetectDataDB &db, const QVariantMap &condition)
{
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    const qint64 total = db.fetchCount(db.buildQuerySql(counting));
    QSqlQuery groups;
    db.execSql(QStringLiteral("select model,count(*) from (%1) group by model")
                   .arg(db.buildQuerySql(condition)),
               groups);
    while (groups.next()) {
    }
    return total;
}

struct Figure
{
    qint64 ms = -1;
    qint64 stationWaitMs = -1;
    int stationFailures = 0;
    // The station's commits during the read, and their time all told.
    int stationCommits = 0;
    double stationCommitMs = 0;
    // How long the viewer's statements waited for the station's lock.
    qint64 lockWaitMs = -1;
    // How many times they met it, and the pages they read from the file.
    qint64 locksMet = 0;
    qint64 pages = 0;
};

int stationRowsPerSecond = 20;

// How long the station writes alone for its reference writes.
constexpr unsigned long StationAloneMs = 3000;

// The station writing alone, flushing to the same disk: its longest and mean
// write, which a read beside it is measured against (a reader that lets it
// commit waits for each of its commits).
void reportStationAlone(const QString &path)
{
    StationWriter alone(path);
    alone.setRowsPerSecond(stationRowsPerSecond);
    alone.start();
    QThread::msleep(StationAloneMs);
    alone.finish();
    std::printf("the station alone for %lu ms: %d writes, longest write %lld ms, mean write"
                " %.1f ms\n",
                StationAloneMs, alone.written(), alone.longestWriteMs(), alone.meanWriteMs());
}

// Runs `read` beside a writing station, timed.
Figure beside(const QString &path, const std::function<void()> &read)
{
    const BesideStation run = BesideStation::run(path, stationRowsPerSecond, read);
    Figure figure;
    figure.ms = run.ms;
    figure.stationWaitMs = run.stationWriteMs;
    figure.stationFailures = run.stationFailures;
    figure.stationCommits = run.stationCommits;
    figure.stationCommitMs = run.stationCommitMs;
    return figure;
}

// `read` run by `run` (alone or beside the station), with the time `db`'s
// statements waited for locks, the locks they met and the pages they read.
Figure measured(DetectDataDB &db, const std::function<Figure(const std::function<void()> &)> &run,
                const std::function<void()> &read)
{
    const qint64 waitedBefore = db.lockWaitMs();
    const qint64 metBefore = DataBaseSql::lockNapsOfProcess().locksMet;
    const qint64 pagesBefore = db.pagesRead();
    Figure figure = run(read);
    figure.lockWaitMs = db.lockWaitMs() - waitedBefore;
    figure.locksMet = DataBaseSql::lockNapsOfProcess().locksMet - metBefore;
    figure.pages = db.pagesRead() - pagesBefore;
    return figure;
}

// The same beside the station.
Figure beside(DetectDataDB &db, const QString &path, const std::function<void()> &read)
{
    return measured(db, [&](const std::function<void()> &work) { return beside(path, work); },
                    read);
}

// The same with no station.
Figure alone(DetectDataDB &db, const std::function<void()> &read)
{
    return measured(db,
                    [](const std::function<void()> &work) {
                        QElapsedTimer clock;
                        clock.start();
                        work();
                        Figure figure;
                        figure.ms = clock.elapsed();
                        return figure;
                    },
                    read);
}

// Where a read's time beside the station goes beyond its time alone: the
// station's commits (no reader reads while one flushes) and what is left
// beyond them, the reader's waits for the station's lock and what is left
// beyond them, and the pages read again because a commit emptied the page
// cache.
void reportCosts(int period, const Figure &alone, const Figure &beside)
{
    const qint64 extraMs = beside.ms - alone.ms;
    std::printf("%-8d %+9lld ms | %7d %9.0f ms %+9.0f ms | %9lld %8lld ms %+9lld ms | %11lld %9lld"
                " %+8lld\n",
                period, extraMs, beside.stationCommits, beside.stationCommitMs,
                extraMs - beside.stationCommitMs, beside.locksMet, beside.lockWaitMs,
                extraMs - beside.lockWaitMs, alone.pages, beside.pages, beside.pages - alone.pages);
}

// SQLite's counts per model of `selection`'s records.
BoundStatement groupByModel(const RecordSelection &selection)
{
    return {QStringLiteral("select model,count(*) from wftable where %1 group by model")
                .arg(selection.condition()),
            selection.boundValues()};
}

// The statistics of `selection` as two statements, the total and the
// counts per model, run in process beside the station.
Figure reference(const QString &path, const RecordSelection &selection)
{
    const QVector<BoundStatement> statements{
        {QStringLiteral("select count(*) from wftable where %1").arg(selection.condition()),
         selection.boundValues()},
        groupByModel(selection)};
    SqliteReference sqlite(path);
    Figure figure = beside(path, [&] { sqlite.runMs(statements); });
    if (!sqlite.errorText().isEmpty())
        figure.ms = -1;
    return figure;
}

// One statistics request as the worker answers it with the roll-up.
struct RollupRun
{
    Figure answer;
    qint64 keptMs = -1;
    qint64 total = 0;
    ProductionCounts counts;
};

void countWithRollup(DetectDataDB &db, DayRollup &rollup, const RecordSelection &selection,
                     std::optional<RollupCount> &counter, RollupRun &run)
{
    counter.emplace(db, rollup.prepare() ? &rollup : nullptr, selection, QDate::currentDate());
    counter->count(run.total);
    counter->countPerModel(run.counts);
}

RollupRun rolledUp(DetectDataDB &db, const QString &path, DayRollup &rollup,
                   const RecordSelection &selection)
{
    RollupRun run;
    std::optional<RollupCount> counter;
    run.answer = beside(db, path, [&] { countWithRollup(db, rollup, selection, counter, run); });
    QElapsedTimer clock;
    clock.start();
    counter->keepRecounted();
    run.keptMs = clock.elapsed();
    return run;
}

// The run that took the median time of three.
RollupRun medianOf(QVector<RollupRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const RollupRun &a, const RollupRun &b) {
        return a.answer.ms < b.answer.ms;
    });
    return runs.at(1);
}

// The warm run that took the median time of three: a warm run is short, and
// one write of a station flushing to a shared disk can hold it for longer.
RollupRun warmRun(DetectDataDB &db, const QString &path, DayRollup &rollup,
                  const RecordSelection &selection)
{
    QVector<RollupRun> runs;
    for (int run = 0; run < 3; ++run)
        runs << rolledUp(db, path, rollup, selection);
    return medianOf(runs);
}

// The same with a roll-up that holds no day in memory yet, as after the
// viewer starts or another connection wrote to the file: the file opened
// and its days' rows read.
RollupRun warmFromFile(DetectDataDB &db, const QString &path, const QString &rollupFile,
                       const RecordSelection &selection)
{
    QVector<RollupRun> runs;
    for (int run = 0; run < 3; ++run) {
        DayRollup fresh(rollupFile, path);
        runs << rolledUp(db, path, fresh, selection);
    }
    return medianOf(runs);
}

// The median of three warm runs with no station beside them: what a warm
// run costs without waiting for the station's commits.
qint64 warmAloneMs(DetectDataDB &db, DayRollup &rollup, const RecordSelection &selection)
{
    QVector<qint64> times;
    for (int repeat = 0; repeat < 3; ++repeat) {
        RollupRun run;
        std::optional<RollupCount> counter;
        QElapsedTimer clock;
        clock.start();
        countWithRollup(db, rollup, selection, counter, run);
        times << clock.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times.at(1);
}

bool fill(FixtureDb &fixture, int records, int days, bool pictures)
{
    const QByteArray picture = pictures ? QByteArray(2048, 'p') : QByteArray();
    const double step = days * 86400.0 / records;
    return fixture.addRecords(records, [&](int i) {
        FixtureDb::Record record(at(First.addSecs(qint64(i * step))),
                                 QStringLiteral("M%1").arg(i % 12));
        record.pic = picture;
        return record;
    });
}

} // namespace

// The viewer's counting pass, per model and hour, beside SQLite's GROUP BY
// of the model over the same rows in process, both with no station: the
// median of three runs each.
void countingPassAlone(DetectDataDB &db, const QString &path, int period)
{
    const RecordSelection selection = statisticsOf(period);
    QVector<qint64> times;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        slicedCounts(db, selection);
        times << clock.elapsed();
    }
    std::sort(times.begin(), times.end());
    SqliteReference sqlite(path);
    const double groupBy = sqlite.medianMs({groupByModel(selection)}, 3);
    std::printf("%-8d %12lld ms %12.0f ms %8.2fx\n", period, times.at(1), groupBy,
                times.at(1) / qMax(groupBy, 1.0));
}

// The roll-up's cold run of `period` days with no station, the file removed
// first: its first pass (the days' marks from the time index, the total)
// and its counting pass apart, beside the in-process count and GROUP BY of
// the same rows alone.
void coldAlone(DetectDataDB &db, const QString &path, const QString &rollupFile, int period)
{
    const RecordSelection selection = statisticsOf(period);
    QFile::remove(rollupFile);
    DayRollup rollup(rollupFile, path);
    RollupCount counter(db, rollup.prepare() ? &rollup : nullptr, selection,
                        QDate::currentDate());
    QElapsedTimer clock;
    clock.start();
    qint64 total = 0;
    ProductionCounts counts;
    const bool counted = counter.count(total);
    const qint64 firstPassMs = clock.elapsed();
    const bool classified = counted && counter.countPerModel(counts);
    const qint64 coldMs = clock.elapsed();
    SqliteReference sqlite(path);
    const double countMs = sqlite.runMs(
        {{QStringLiteral("select count(*) from wftable where %1").arg(selection.condition()),
          selection.boundValues()}});
    const double groupByMs = sqlite.runMs({groupByModel(selection)});
    std::printf("%-8d %9lld ms %9lld ms %9lld ms | %9.0f ms %9.0f ms %9.0f ms | %6.2fx%s\n",
                period, coldMs, firstPassMs, coldMs - firstPassMs, countMs + groupByMs, countMs,
                groupByMs, coldMs / qMax(countMs + groupByMs, 1.0),
                classified ? "" : " (FAILED)");
}

// The roll-up's cold and warm runs of `period` days, the file removed first.
void measureRollup(DetectDataDB &db, const QString &path, const QString &rollupFile, int period)
{
    const RecordSelection selection = statisticsOf(period);
    QFile::remove(rollupFile);
    DayRollup rollup(rollupFile, path);
    const RollupRun cold = rolledUp(db, path, rollup, selection);
    const RollupRun warm = warmRun(db, path, rollup, selection);
    const qint64 warmAlone = warmAloneMs(db, rollup, selection);
    const RollupRun fromFile = warmFromFile(db, path, rollupFile, selection);
    const Figure slices = beside(path, [&] { sliced(db, selection); });
    const qint64 limit = reference(path, selection).ms;
    const bool same = cold.counts == warm.counts && warm.counts == fromFile.counts
        && warm.counts == slicedCounts(db, selection);
    std::printf("%-8d %10lld | %9lld %9lld %10lld %12lld %12lld | %8lld ms %8lld ms %8lld ms |"
                " %8lld ms | %10lld ms %10lld ms   same counts %s, failed writes %d / %d\n",
                period, cold.total, cold.answer.ms, warm.answer.ms, fromFile.answer.ms, slices.ms,
                limit,
                cold.answer.lockWaitMs, warm.answer.lockWaitMs, warmAlone, cold.keptMs,
                cold.answer.stationWaitMs, warm.answer.stationWaitMs, same ? "yes" : "NO",
                cold.answer.stationFailures, warm.answer.stationFailures);
}

// A shift over `period` days: cold (the file removed) and warm, beside the
// sliced count with the shift's test and the same statements in process.
void measureShift(DetectDataDB &db, const QString &path, const QString &rollupFile, int period,
                  const ShiftHours &hours)
{
    const RecordSelection selection = RecordSelection::production(
        Period(First.addSecs(hours.from().msecsSinceStartOfDay() / 1000),
               First.addDays(period - 1).addSecs(hours.to().msecsSinceStartOfDay() / 1000), hours));
    QFile::remove(rollupFile);
    DayRollup rollup(rollupFile, path);
    const RollupRun cold = rolledUp(db, path, rollup, selection);
    const RollupRun warm = warmRun(db, path, rollup, selection);
    const Figure slices = beside(path, [&] { sliced(db, selection); });
    const qint64 limit = reference(path, selection).ms;
    const bool same = cold.counts == warm.counts && warm.counts == slicedCounts(db, selection);
    std::printf("%-5s-%5s %8lld | %9lld %9lld %12lld %12lld | %10lld ms %10lld ms"
                "   same counts %s, failed writes %d / %d\n",
                qPrintable(hours.from().toString("hh:mm")), qPrintable(hours.to().toString("hh:mm")),
                cold.counts.total(), cold.answer.ms, warm.answer.ms, slices.ms, limit,
                cold.answer.stationWaitMs, warm.answer.stationWaitMs, same ? "yes" : "NO",
                cold.answer.stationFailures, warm.answer.stationFailures);
}

// The check between requests: one stored day counted again a call, its
// longest and median time, and the station's longest write beside them and
// beside the station alone for as long.
void measureCheck(DetectDataDB &db, const QString &path, const QString &rollupFile, int days)
{
    DayRollup rollup(rollupFile, path);
    if (!rollup.prepare())
        return;
    RollupCheck check(db, rollup);
    QVector<qint64> times;
    const Figure checks = beside(path, [&] {
        for (int day = 0; day < days; ++day) {
            QElapsedTimer clock;
            clock.start();
            check.checkNext();
            times.append(clock.elapsed());
        }
    });
    const Figure alone = beside(path, [&] { QThread::msleep(ulong(checks.ms)); });
    std::sort(times.begin(), times.end());
    std::printf("%d days checked: longest %lld ms, median %lld ms a day | station longest write"
                " %lld ms, alone %lld ms\n",
                days, times.isEmpty() ? -1 : times.last(),
                times.isEmpty() ? -1 : times.at(times.size() / 2), checks.stationWaitMs,
                alone.stationWaitMs);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const BenchFolder base(args);
    const bool pictures = !args.removeAll(QStringLiteral("--no-pictures"));
    const int records = args.value(1, QStringLiteral("1000000")).toInt();
    const int days = args.value(2, QStringLiteral("365")).toInt();
    stationRowsPerSecond = args.value(3, QStringLiteral("20")).toInt();

    QTemporaryDir folder(base.scratchTemplate(QStringLiteral("bench-statistics")));
    FixtureDb fixture(folder.path());
    std::printf("filling %d records %s over %d days; the station writes %d rows/s ...\n",
                records, pictures ? "with 2 KB pictures" : "without pictures", days,
                stationRowsPerSecond);
    if (!fill(fixture, records, days, pictures))
        return 1;
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    db.openDataBase();

    reportStationAlone(fixture.path());
    std::printf("%-8s %10s | %9s %9s %7s %14s %12s | %12s | %16s %16s %16s\n", "period",
                "records", "alone ms", "sliced ms", "ratio", "one stmt ms", "C API ms",
                "sliced waits", "station sliced",
                "station one", "station C API");
    QVector<int> periods;
    QVector<QPair<Figure, Figure>> costs;
    for (const int period : {31, 90, 365}) {
        if (period > days)
            continue;
        periods << period;
        const RecordSelection selection = statisticsOf(period);
        const QVariantMap condition = conditionOf(period);
        qint64 total = 0;
        sliced(db, selection);   // warm the file's pages
        const Figure slicedAlone = alone(db, [&] { sliced(db, selection); });
        const Figure slices = beside(db, fixture.path(), [&] { total = sliced(db, selection); });
        costs << qMakePair(slicedAlone, slices);
        const Figure whole = beside(fixture.path(), [&] { oneStatement(db, condition); });
        const Figure limit = reference(fixture.path(), selection);
        std::printf("%-8d %10lld | %9lld %9lld %6.2fx %14lld %12lld | %9lld ms | %13lld ms %13lld ms"
                    " %13lld ms   failed writes %d / %d\n",
                    period, total, slicedAlone.ms, slices.ms,
                    double(slices.ms) / qMax<qint64>(slicedAlone.ms, 1),
                    whole.ms, limit.ms, slices.lockWaitMs, slices.stationWaitMs,
                    whole.stationWaitMs, limit.stationWaitMs, slices.stationFailures,
                    whole.stationFailures);
    }
    std::printf("\nwhere the sliced count's time beside the station goes\n");
    std::printf("%-8s %12s | %7s %12s %12s | %9s %11s %12s | %11s %9s %8s\n", "period",
                "beside-alone", "commits", "their ms", "beyond", "locks met", "waits", "beyond",
                "pages alone", "beside", "again");
    for (int i = 0; i < costs.size(); ++i)
        reportCosts(periods.at(i), costs.at(i).first, costs.at(i).second);

    std::printf("\nthe counting pass per model and hour beside SQLite's GROUP BY of the model,"
                " no station (medians of three)\n");
    std::printf("%-8s %15s %15s %9s\n", "period", "counting pass", "GROUP BY", "ratio");
    for (const int period : qAsConst(periods))
        countingPassAlone(db, fixture.path(), period);

    std::printf("\nwith the per-day roll-up (cold: first run, which fills it; warm: the next)\n");
    std::printf("%-8s %10s | %9s %9s %10s %12s %12s | %11s %11s %11s | %11s | %13s %13s\n",
                "period", "records", "cold ms", "warm ms", "file ms", "sliced ms", "C API ms",
                "cold waits", "warm waits", "warm alone", "cold store", "station cold",
                "station warm");
    const QString rollupFile = QDir(folder.path()).filePath(QLatin1String(DayRollup::FileName));
    for (const int period : {31, 90, 365}) {
        if (period <= days)
            measureRollup(db, fixture.path(), rollupFile, period);
    }

    std::printf("\nthe roll-up's cold run with no station: its first pass (the days' marks, the"
                " total) and its counting pass, beside the count and GROUP BY in process alone\n");
    std::printf("%-8s %12s %12s %12s | %12s %12s %12s | %7s\n", "period", "cold", "first pass",
                "counting", "C API", "count", "GROUP BY", "ratio");
    for (const int period : qAsConst(periods))
        coldAlone(db, fixture.path(), rollupFile, period);

    std::printf("\na shift over %d days with the roll-up (cold: the file removed first)\n", days);
    std::printf("%-11s %8s | %9s %9s %12s %12s | %13s %13s\n", "shift", "records", "cold ms",
                "warm ms", "sliced ms", "C API ms", "station cold", "station warm");
    for (const ShiftHours &hours : {ShiftHours(QTime(8, 0), QTime(20, 0)),
                                    ShiftHours(QTime(20, 0), QTime(8, 0)),
                                    ShiftHours(QTime(8, 30), QTime(20, 15))})
        measureShift(db, fixture.path(), rollupFile, days, hours);

    std::printf("\nthe roll-up's stored days counted again between requests\n");
    measureCheck(db, fixture.path(), rollupFile, 20);
    return 0;
}
