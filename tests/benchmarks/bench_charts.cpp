// Measures how long the GUI thread stalls while the statistics page draws
// its charts and writes its PDF report for many models over a long period,
// beside the stalls of the idle event loop in the same run. The report is
// written as the page writes it: its charts drawn on the GUI thread, the
// file on a thread of its own, measured from the start until the file is
// committed.
//
// Usage: bench_charts [--folder PATH] [models [days]]   (default: 100 models over 90 days)
// The counts are made up in memory, one entry per model and hour, as a
// statistics run hands them to the page; no database is read. The report
// is written into a folder on disk (default /var/tmp).
#include "db/productioncounts.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "stats/countcharts.h"
#include "stats/shiftreport.h"
#include "stats/shiftreportjob.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/support/heartbeat.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Repetitions = 10;
constexpr int IdleSliceMs = 100;
// Time given after each action for the paint events it posted.
constexpr int SettleMs = 50;

struct Figures
{
    QVector<qint64> stalls;

    void print(const char *action) const
    {
        QVector<qint64> sorted = stalls;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %-34s %3d x: GUI stall longest %4lld ms, median %4lld ms\n", action,
                    int(sorted.size()), sorted.last(), sorted.at(sorted.size() / 2));
    }
};

// Runs `action` from the event loop `Repetitions` times, each until `done`
// holds, and keeps the longest stall of each, paint events included.
Figures measure(Heartbeat &beat, const std::function<void()> &action,
                const std::function<bool()> &done = [] { return true; })
{
    Figures figures;
    for (int run = 0; run < Repetitions; ++run) {
        beat.reset();
        bool started = false;
        QTimer::singleShot(0, [&] {
            action();
            started = true;
        });
        Heartbeat::waitUntil([&] { return started && done(); });
        Heartbeat::waitUntil([] { return false; }, SettleMs);
        figures.stalls << beat.longest();
    }
    return figures;
}

Figures measureIdle(Heartbeat &beat)
{
    Figures idle;
    for (int slice = 0; slice < Repetitions; ++slice) {
        beat.reset();
        Heartbeat::waitUntil([] { return false; }, IdleSliceMs);
        idle.stalls << beat.longest();
    }
    return idle;
}

// Every model recorded in every hour of `days` days ending on `last`.
ProductionCounts madeUpCounts(int models, const QDateTime &start, const QDateTime &end)
{
    ProductionCounts counts;
    for (QDateTime hour = start; hour < end; hour = hour.addSecs(3600)) {
        const QString key = hour.toString(QStringLiteral("yyyy-MM-dd hh"));
        for (int model = 0; model < models; ++model) {
            const QString name = model == 0 ? QStringLiteral("NG") : QStringLiteral("M%1").arg(model);
            counts.add(name, key, 1 + (model * 7 + hour.time().hour()) % 13);
        }
    }
    return counts;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const BenchFolder base(arguments);
    const int models = arguments.size() > 1 ? arguments.at(1).toInt() : 100;
    const int days = arguments.size() > 2 ? arguments.at(2).toInt() : 90;
    const QDateTime end(QDate(2024, 6, 30), QTime(23, 59, 59));
    const QDateTime start(end.date().addDays(1 - days), QTime(0, 0));
    const ProductionCounts counts = madeUpCounts(models, start, end);
    const QDateTime shiftStart(end.date(), QTime(8, 0));
    const QDateTime shiftEnd(end.date(), QTime(20, 0));
    const ProductionCounts shiftCounts = madeUpCounts(models, shiftStart, shiftEnd);

    std::printf("bench_charts: %d models over %d days (%lld records, %d hours)\n", models, days,
                counts.total(), int(counts.perHour().size()));
    CountCharts charts;
    charts.resize(700, 480);
    charts.show();
    Heartbeat beat;
    std::printf(" the GUI thread's event loop, ticking every %d ms\n", Heartbeat::TickMs);
    measureIdle(beat).print("idle (reference)");
    measure(beat, [&] {
        charts.showCounts(counts, start, end);
        charts.repaint();
    }).print("charts of the period drawn");
    measure(beat, [&] {
        charts.showCounts(shiftCounts, shiftStart, shiftEnd);
        charts.repaint();
    }).print("charts of a shift drawn");
    QTemporaryDir folder(base.scratchTemplate(QStringLiteral("bench_charts")));
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    bool written = true;
    bool ended = false;
    JobRunner jobs(nullptr);
    JobThread writer(nullptr, &jobs, QStringLiteral("report"));
    measure(
        beat,
        [&] {
            ended = false;
            const ShiftReport report(start, end, QStringLiteral("全天"), counts);
            Job *job = writer.run(JobSpec{QStringLiteral("report"), QString(), false, 0},
                                  ShiftReportJob(report, path), [](bool) {});
            QObject::connect(job, &Job::ended, &app, [&](Job::Outcome outcome) {
                written = outcome == Job::Outcome::Done && written;
                ended = true;
            });
        },
        [&] { return ended; })
        .print("PDF report written");
    if (!written) {
        std::printf("  FAILED: the report could not be written\n");
        return 1;
    }
    std::printf(" goal: no stall over 50 ms while the charts are drawn or the report written\n");
    return 0;
}
