// Measures what following the line live costs the station: its longest wait
// for the database while the window follows both pages live, beside the
// station writing alone and beside the same look and count statements run
// once a second in process through the SQLite C API, with the connections
// the window opens meanwhile; and what one look costs, beside the same
// statement in process (the limit) and in the sqlite3 shell (a process).
//
// Usage: bench_live [--folder PATH] [records [days [seconds]]]
//        (default: 200000 over 30 days, 10 s)
// Writes a demo database with that many records, the newest now, into a
// folder on disk (default /var/tmp), and names it in a rimscan.ini in the
// working directory, where the window reads it; both go at the end.
#include "app/zrreport.h"
#include "db/detectdatadb.h"
#include "db/timetext.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/sqlitereference.h"
#include "tests/support/databaseopens.h"
#include "tests/support/heartbeat.h"
#include "tests/support/inifile.h"
#include "tests/support/stationwriter.h"
#include "tools/demodb/demodatawriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int Repeats = 1000;
QString today(const char *time)
{
    return QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
}

// The statements a live page runs: its look, and its count once the
// station has written.
QStringList liveStatements()
{
    const QString period = QStringLiteral("time >= '%1' and time <= '%2'")
                               .arg(today("00:00:00"), TimeText::of(QDateTime::currentDateTime()));
    return {QStringLiteral("select max(uid), null from wftable"),
            QStringLiteral("select count(*) from wftable where %1").arg(period),
            QStringLiteral("select max(uid), (select message from warningtable where uid > 0"
                           " and class = '1' order by uid desc limit 1) from warningtable"),
            QStringLiteral("select count(*) from warningtable where %1 and class = '1'").arg(period)};
}

void reportStation(const char *name, const StationWriter &station)
{
    std::printf("  station %-40s %5d writes, %d failed, longest wait %4lld ms, "
                "longest write %4lld ms\n",
                name, station.written(), station.failures(), station.longestWaitMs(),
                station.longestWriteMs());
}

// The station writes, stamping its rows now, while the event loop serves `ms`
// and `beside` runs once a second. `opens` leaves the station's own out.
void stationFor(const QString &path, const char *name, int ms,
                const std::function<void()> &beside = {}, DatabaseOpens *opens = nullptr)
{
    StationWriter station(path, StationWriter::Flush::Never, StationWriter::Stamp::Now);
    if (opens)
        opens->leaveOut(&station);
    QTimer second;
    if (beside) {
        QObject::connect(&second, &QTimer::timeout, beside);
        second.start(1000);
    }
    station.start();
    Heartbeat::waitUntil([] { return false; }, ms);
    second.stop();
    station.finish();
    reportStation(name, station);
}

bool runShell(const QString &path, const QString &script)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit
        && shell.exitCode() == 0;
}

// The live pages' statements, each run once, in process.
QVector<BoundStatement> liveReference()
{
    QVector<BoundStatement> statements;
    for (const QString &statement : liveStatements())
        statements.append({statement, {}});
    return statements;
}

// One look, the production page's, in the viewer, in process and in the shell.
void lookCost(DetectDataDB &db, const QString &path)
{
    const QString look = liveStatements().first();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Repeats; ++i)
        db.fetchCount(look);
    const qint64 viewerMs = clock.elapsed();
    SqliteReference sqlite(path);
    clock.restart();
    for (int i = 0; i < Repeats; ++i)
        sqlite.runMs({{look, {}}});
    const qint64 limitMs = clock.elapsed();
    clock.restart();
    const bool ok = runShell(path, QString(look + QStringLiteral(";\n")).repeated(Repeats));
    const qint64 shellMs = clock.elapsed();
    std::printf(" one look (%s)\n", qPrintable(look));
    std::printf("  viewer: %d looks in %lld ms = %.3f ms a look\n", Repeats, viewerMs,
                double(viewerMs) / Repeats);
    std::printf("  C API in process, same statement: %d in %lld ms = %.3f ms each%s (the limit)\n",
                Repeats, limitMs, double(limitMs) / Repeats,
                sqlite.errorText().isEmpty() ? "" : " FAILED");
    std::printf("  sqlite3 shell, same statement: %d in %lld ms = %.3f ms each, start-up "
                "included%s (a process)\n",
                Repeats, shellMs, double(shellMs) / Repeats, ok ? "" : " FAILED");
}

bool click(zrReport &window, const char *button, const char *title)
{
    auto *label = window.findChild<QLabel *>(QLatin1String(title));
    label->clear();
    window.findChild<QPushButton *>(QLatin1String(button))->click();
    return Heartbeat::waitUntil([label] { return label->text().endsWith(QStringLiteral("条")); });
}

void followLive(zrReport &window, bool on)
{
    for (const char *box : {"checkBox_Live_History", "checkBox_Live_Warning"})
        window.findChild<QCheckBox *>(QLatin1String(box))->setChecked(on);
}

// Both pages follow a line that writes nothing for `ms`: what the looks
// cost in connections and threads.
void followQuietLine(zrReport &window, int ms)
{
    const DatabaseOpens opens;
    int looks = 0;
    const QMetaObject::Connection counting = QObject::connect(
        window.findChild<JobRunner *>(), &JobRunner::jobStarted, &window, [&looks](Job *job) {
            if (job->name() == QCoreApplication::translate("LiveFollow", "实时跟踪"))
                ++looks;
        });
    followLive(window, true);
    Heartbeat::waitUntil([] { return false; }, ms);
    followLive(window, false);
    QObject::disconnect(counting);
    std::printf("  following with no new rows: %d looks opened %d connections on %d threads\n",
                looks, opens.count(), opens.threads());
}

void stationWaits(const QString &path, int seconds)
{
    const int ms = seconds * 1000;
    std::printf(" the station's waits over %d s (no disk flushes)\n", seconds);
    zrReport window;
    stationFor(path, "alone, the window idle (reference)", ms);

    if (!click(window, "pushButton_Checkdata", "label_Tab2_Title")
        || !click(window, "pushButton_Wandring", "label_Tab3_Title")) {
        std::printf("  the queries did not answer\n");
        return;
    }
    int liveJobs = 0;
    QObject::connect(window.findChild<JobRunner *>(), &JobRunner::jobStarted, &window,
                     [&liveJobs](Job *job) {
                         if (job->name() == QCoreApplication::translate("LiveFollow", "实时跟踪"))
                             ++liveJobs;
                     });
    followQuietLine(window, ms);
    std::optional<DatabaseOpens> opens;
    opens.emplace();
    followLive(window, true);
    stationFor(path, "beside the window following both pages", ms, {}, &*opens);
    followLive(window, false);
    std::printf("  the window opened %d connections on %d threads meanwhile\n", opens->count(),
                opens->threads());
    opens.reset();
    const QString recordCount = window.findChild<QLabel *>(QStringLiteral("label_Number"))->text();
    std::printf("  %d looks and counts of the live pages; the production page counted %s "
                "records at the end\n",
                liveJobs, qPrintable(recordCount));

    SqliteReference sqlite(path);
    const QVector<BoundStatement> statements = liveReference();
    stationFor(path, "beside the same in process", ms, [&] { sqlite.runMs(statements); });
}

DemoOptions demoOptions(const QStringList &arguments, const QString &folder)
{
    DemoOptions options;
    options.folder = folder;
    options.records = arguments.value(1, QStringLiteral("200000")).toInt();
    options.days = arguments.value(2, QStringLiteral("30")).toInt();
    options.logs = options.records / 10;
    options.images = false;
    options.force = true;
    options.end = QDateTime::currentDateTime();
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const BenchFolder base(arguments);
    const QTemporaryDir scratch(base.scratchTemplate(QStringLiteral("bench_live")));
    const DemoOptions options = demoOptions(arguments, scratch.path());
    const int seconds = arguments.value(3, QStringLiteral("10")).toInt();
    std::printf("%d demo production records over %d days, the newest now\n", options.records,
                options.days);
    DemoDataWriter writer(options);
    if (!writer.write()) {
        std::printf(" the demo database could not be written: %s\n",
                    qPrintable(writer.errorString()));
        return 1;
    }
    const IniFile settings("[General]\ndatabase=" + writer.detectionPath().toUtf8()
                           + "\nmodels=" + writer.modelPath().toUtf8() + "\n");
    {
        DetectDataDB db(writer.detectionPath(), QStringLiteral("QSQLITE"));
        if (db.openDataBase())
            lookCost(db, writer.detectionPath());
    }
    stationWaits(writer.detectionPath(), seconds);
    std::fflush(stdout);
    return 0;
}
