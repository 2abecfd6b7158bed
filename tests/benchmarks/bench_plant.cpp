// Measures rimscan-ship against a throwaway PostgreSQL cluster, each figure
// beside a reference from the same run:
// - shipping a line without pictures, records a second, beside psql's \copy
//   of the same rows (a process, as rimscan-ship is), the two taking turns
//   and the best turn of each printed;
// - with several lines written at a line's pace, the delay from a record's
//   write in its line to its row in the plant, beside the poll interval;
// - the stations' longest write, longest wait for the file's lock and median
//   write beside the following shipper, beside the same stations writing
//   alone in the same run (the disk's own stalls);
// - the viewer's statistics of a month for all lines, and of its night shift
//   (the plant's hour counts for the whole hours, the partial ones from the
//   rows), the statement through the viewer's PlantDatabase, beside psql
//   running the same prepared statement with the viewer's settings (the
//   server's time, by \timing);
// - the viewer over a plant of 5 lines filled straight on the server: each
//   page step (first, next, a middle page by number, last, previous) of all
//   lines and of one line through PlantPages' statements in process, beside
//   psql running the same statement with the same values (\timing), and the
//   window's start-up over the plant until its line box is filled, beside
//   the window over an empty line file.
//
// Usage: bench_plant [--viewer-only] [records [lines [plant records]]]
//        (default: 200000 10 10000000)
// Without PLANT_CLUSTER it runs itself through scripts/pgcluster.sh, in
// PLANT_CLUSTER_BASE when set (10 M plant records take a few GB: give it a
// folder on disk).
#include "app/zrreport.h"
#include "browse/plantpages.h"
#include "browse/productionrows.h"
#include "db/period.h"
#include "db/plantaddress.h"
#include "db/plantcounts.h"
#include "db/plantdatabase.h"
#include "db/plantschema.h"
#include "db/productioncounts.h"
#include "tests/support/fixturedb.h"
#include "tests/support/heartbeat.h"
#include "tests/support/inifile.h"
#include "tests/support/largefixture.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shipperrun.h"
#include "tests/support/stationwriter.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int RowsPerLineSecond = 20;
constexpr int FollowSeconds = 10;
constexpr int PollMs = 500;
constexpr unsigned long LookMs = 10;
constexpr int Rounds = 3;
constexpr int StatisticsLines = 5;
constexpr int PlantLines = 5;
constexpr int PageSize = 50;
// The plant's records of a line are this many seconds apart; pairs of lines
// write in the same seconds.
constexpr int SecondsApart = 30;

const QString Plant = QStringLiteral("bench-plant");

qint64 scalar(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    return query.exec(statement) && query.next() ? query.value(0).toLongLong() : -1;
}

bool fill(FixtureDb &line, int records)
{
    QSqlQuery query(line.database());
    for (const QString &statement : largeFixtureSql(records)) {
        if (!query.exec(statement))
            return false;
    }
    return true;
}

// The line's rows as CSV files in `folder`, for psql.
void dumpForPsql(const FixtureDb &line, const QTemporaryDir &folder)
{
    QProcess dump;
    dump.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-csv"), line.path(),
                QStringLiteral(".once %1").arg(folder.filePath(QStringLiteral("production.csv"))),
                QStringLiteral("SELECT 'A', 1, uid, channel, correlate, detecttime, diameter, hight, model, "
                               "NULL, time FROM wftable"),
                QStringLiteral(".once %1").arg(folder.filePath(QStringLiteral("logs.csv"))),
                QStringLiteral("SELECT 'A', 1, uid, class, message, time FROM warningtable")});
    dump.waitForFinished(-1);
}

// psql loading the CSV files into new tables of the plant's columns and
// indexes in the database of `address`; seconds the psql process took.
double copyWithPsql(const PlantCluster &cluster, const QString &address, const QTemporaryDir &folder)
{
    {
        QSqlQuery query(cluster.connect(address, Plant));
        query.exec(QStringLiteral("CREATE TABLE copy_production (LIKE plant_production INCLUDING ALL)"));
        query.exec(QStringLiteral("CREATE TABLE copy_logs (LIKE plant_logs INCLUDING ALL)"));
    }
    QSqlDatabase::removeDatabase(Plant);
    QProcess psql;
    QElapsedTimer clock;
    clock.start();
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                QStringLiteral("-p"), QString::number(cluster.port()), QStringLiteral("-U"),
                QStringLiteral("plant"), QStringLiteral("-d"), address.section(QLatin1Char('/'), -1),
                QStringLiteral("-c"),
                QStringLiteral("\\copy copy_production FROM '%1' CSV")
                    .arg(folder.filePath(QStringLiteral("production.csv"))),
                QStringLiteral("-c"),
                QStringLiteral("\\copy copy_logs FROM '%1' CSV").arg(folder.filePath(QStringLiteral("logs.csv")))});
    psql.waitForFinished(-1);
    const double seconds = clock.elapsed() / 1000.0;
    if (psql.exitCode() != 0)
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
    return seconds;
}

// Ships the line into a new database whose schema a shipper made before
// the clock ran; seconds the rimscan-ship process took.
double shipOnce(PlantCluster &cluster, const FixtureDb &line, const QString &address, qint64 &inPlant,
                int &exitCode)
{
    const QMap<QString, QString> settings{{QStringLiteral("shipPictures"), QStringLiteral("none")}};
    const FixtureDb empty;
    ShipperRun(address, {{QStringLiteral("A"), empty.path()}}, settings).once();
    const ShipperRun shipper(address, {{QStringLiteral("A"), line.path()}}, settings);
    QElapsedTimer clock;
    clock.start();
    exitCode = shipper.once();
    const double seconds = clock.elapsed() / 1000.0;
    inPlant = scalar(cluster.connect(address, Plant), QStringLiteral("SELECT count(*) FROM plant_production"));
    QSqlDatabase::removeDatabase(Plant);
    return seconds;
}

// The shipper and psql take turns, so that a burst of other load falls on
// one run of either; the best run of each stands.
void throughput(PlantCluster &cluster, int records)
{
    FixtureDb line;
    QTemporaryDir folder;
    if (!fill(line, records)) {
        std::fprintf(stderr, "could not prepare the line\n");
        return;
    }
    dumpForPsql(line, folder);
    double shipped = 0;
    double copied = 0;
    qint64 inPlant = 0;
    int exitCode = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QString address = cluster.createDatabase();
        const double ship = shipOnce(cluster, line, address, inPlant, exitCode);
        const double copy = copyWithPsql(cluster, address, folder);
        shipped = round == 0 ? ship : std::min(shipped, ship);
        copied = round == 0 ? copy : std::min(copied, copy);
    }
    std::printf("Shipping %d records and %d log rows without pictures, best of %d turns each "
                "(exit %d, %lld in the plant):\n", records, records, Rounds, exitCode, inPlant);
    std::printf("  rimscan-ship --once (a process)      %8.2f s  %9.0f records/s\n", shipped,
                records / shipped);
    std::printf("  psql \\copy of the same rows (a process) %6.2f s  %9.0f records/s\n", copied,
                records / copied);
}

struct Lines
{
    std::vector<std::unique_ptr<FixtureDb>> files;
    std::vector<std::unique_ptr<StationWriter>> stations;
    QMap<QString, QString> settings;

    explicit Lines(int count)
    {
        for (int i = 0; i < count; ++i) {
            files.push_back(std::make_unique<FixtureDb>());
            settings.insert(QStringLiteral("L%1").arg(i), files.back()->path());
        }
    }
    void start()
    {
        stations.clear();
        for (const auto &file : files) {
            stations.push_back(std::make_unique<StationWriter>(file->path(), StationWriter::Flush::Never,
                                                               StationWriter::Stamp::Now));
            stations.back()->setRowsPerSecond(RowsPerLineSecond);
            stations.back()->start();
        }
    }
    // What the stations' writes took, once they finished: the longest write,
    // the longest wait for the file's lock (only a reader holds it) and the
    // median write (the disk's usual pace).
    struct Writes
    {
        qint64 longest = 0;
        qint64 longestWait = 0;
        double median = 0;
    };
    Writes writes() const
    {
        Writes writes;
        QVector<qint64> all;
        for (const auto &station : stations) {
            writes.longest = std::max(writes.longest, station->longestWriteMs());
            writes.longestWait = std::max(writes.longestWait, station->longestWaitMs());
            all += station->writesUs();
        }
        if (!all.isEmpty()) {
            std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
            writes.median = all.at(all.size() / 2) / 1000.0;
        }
        return writes;
    }
};

qint64 highestUid(const QSqlDatabase &db, const QString &statement, const QVariant &line = QVariant())
{
    QSqlQuery query(db);
    query.prepare(statement);
    if (line.isValid())
        query.addBindValue(line);
    return query.exec() && query.next() ? query.value(0).toLongLong() : 0;
}

// Looks at every line and at the plant every LookMs: a record is written when
// its line first shows it, and in the plant when the plant first shows it.
void follow(PlantCluster &cluster, int lineCount)
{
    Lines lines(lineCount);
    lines.start();
    QThread::sleep(FollowSeconds / 2);
    for (auto &station : lines.stations)
        station->finish();
    const Lines::Writes alone = lines.writes();

    const QString address = cluster.createDatabase();
    ShipperRun shipper(address, lines.settings, {{QStringLiteral("pollMs"), QString::number(PollMs)},
                                                 {QStringLiteral("shipPictures"), QStringLiteral("none")}});
    if (shipper.once() != 0)
        std::fprintf(stderr, "the first shipping failed\n");
    QSqlDatabase plant = cluster.connect(address, Plant);
    shipper.startFollowing();
    lines.start();
    std::vector<QHash<qint64, qint64>> written(lineCount);
    std::vector<qint64> delays;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < FollowSeconds * 1000 || !written.front().isEmpty()) {
        if (clock.elapsed() >= FollowSeconds * 1000 && lines.stations.front()->isRunning()) {
            for (auto &station : lines.stations)
                station->finish();
        }
        for (int i = 0; i < lineCount; ++i) {
            const qint64 inLine = highestUid(lines.files[i]->database(), QStringLiteral("SELECT max(uid) FROM wftable"));
            written[i].insert(inLine, written[i].value(inLine, clock.elapsed()));
            const qint64 inPlant = highestUid(plant, QStringLiteral("SELECT max(uid) FROM plant_production WHERE line = ?"),
                                              QStringLiteral("L%1").arg(i));
            for (auto it = written[i].begin(); it != written[i].end();) {
                if (it.key() <= inPlant) {
                    delays.push_back(clock.elapsed() - it.value());
                    it = written[i].erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (clock.elapsed() > FollowSeconds * 4000)
            break;
        QThread::msleep(LookMs);
    }
    const Lines::Writes beside = lines.writes();
    std::sort(delays.begin(), delays.end());
    const auto at = [&delays](double share) {
        return delays.empty() ? -1 : delays[std::min(delays.size() - 1, size_t(share * delays.size()))];
    };
    std::printf("%d lines at %d records/s each, shipper polling every %d ms (%zu records seen):\n", lineCount,
                RowsPerLineSecond, PollMs, delays.size());
    std::printf("  delay from the line to the plant: median %lld ms, 99%% %lld ms, longest %lld ms\n",
                at(0.5), at(0.99), delays.empty() ? -1 : delays.back());
    std::printf("  the stations' writes beside the shipper: longest %lld ms, longest wait for the lock %lld ms, "
                "median %.1f ms\n", beside.longest, beside.longestWait, beside.median);
    std::printf("  the same stations writing alone:         longest %lld ms, longest wait for the lock %lld ms, "
                "median %.1f ms\n", alone.longest, alone.longestWait, alone.median);
    shipper.kill();
    plant = QSqlDatabase();
    QSqlDatabase::removeDatabase(Plant);
}

// The statement's text with PostgreSQL's numbered parameters, and its
// values as literals: the benchmark's own constants, for psql.
QString prepared(const BoundStatement &statement, QStringList &literals)
{
    QString text;
    int number = 0;
    for (const QChar c : statement.text)
        text += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++number) : QString(c);
    for (const QVariant &value : statement.values) {
        const QString literal = value.type() == QVariant::Date ? value.toDate().toString(Qt::ISODate)
                                                                 : value.toString();
        literals << QLatin1Char('\'') + literal + QLatin1Char('\'');
    }
    return text;
}

// psql's best times, in ms from its sending a statement until it has the
// answer: executing `statement` prepared before, and preparing, executing
// and deallocating it, as the viewer's driver does for each page.
struct PsqlTimes
{
    double execute = -1;
    double whole = -1;
};

// psql running `statement` `Rounds` times, each prepared, executed and deallocated.
PsqlTimes psqlBest(const PlantCluster &cluster, const QString &address, const BoundStatement &statement)
{
    QStringList literals;
    const QString text = prepared(statement, literals);
    QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                          QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                          QString::number(cluster.port()), QStringLiteral("-U"), QStringLiteral("plant"),
                          QStringLiteral("-d"), address.section(QLatin1Char('/'), -1),
                          QStringLiteral("-c"), QStringLiteral("SET jit = off"),
                          QStringLiteral("-c"), QStringLiteral("\\timing on")};
    for (int round = 0; round < Rounds; ++round) {
        arguments << QStringLiteral("-c") << QStringLiteral("PREPARE measured AS ") + text
                  << QStringLiteral("-c")
                  << QStringLiteral("EXECUTE measured(%1)").arg(literals.join(QLatin1Char(',')))
                  << QStringLiteral("-c") << QStringLiteral("DEALLOCATE measured");
    }
    QProcess psql;
    psql.start(QStringLiteral("psql"), arguments);
    psql.waitForFinished(-1);
    static const QRegularExpression timing(QStringLiteral("^Time: ([0-9.]+) ms"),
                                           QRegularExpression::MultilineOption);
    QVector<double> times;
    auto found = timing.globalMatch(QString::fromUtf8(psql.readAllStandardOutput()));
    while (found.hasNext())
        times << found.next().captured(1).toDouble();
    PsqlTimes best;
    if (times.size() != 3 * Rounds) {
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
        return best;
    }
    for (int round = 0; round < Rounds; ++round) {
        const double execute = times.at(3 * round + 1);
        const double whole = times.at(3 * round) + execute + times.at(3 * round + 2);
        best.execute = round == 0 ? execute : std::min(best.execute, execute);
        best.whole = round == 0 ? whole : std::min(best.whole, whole);
    }
    return best;
}

// A month of `records` a line in `StatisticsLines` lines shipped, then the
// statistics page's statement for all lines, best of `Rounds` each.
void monthStatistics(PlantCluster &cluster, int records)
{
    std::vector<std::unique_ptr<FixtureDb>> files;
    QMap<QString, QString> lines;
    for (int i = 0; i < StatisticsLines; ++i) {
        files.push_back(std::make_unique<FixtureDb>());
        if (!fill(*files.back(), records)) {
            std::fprintf(stderr, "could not prepare the lines\n");
            return;
        }
        lines.insert(QStringLiteral("L%1").arg(i), files.back()->path());
    }
    const QString address = cluster.createDatabase();
    ShipperRun(address, lines, {{QStringLiteral("shipPictures"), QStringLiteral("none")}}).once();
    PlantDatabase plant(PlantAddress::parse(address));
    if (!plant.open()) {
        std::fprintf(stderr, "could not open the plant: %s\n", qPrintable(plant.problem()));
        return;
    }
    const QDateTime first(QDate(2019, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(2019, 1, 31), QTime(23, 59, 59));
    // The whole month, and its night shift, whose hours end with a partial one.
    const struct
    {
        const char *name;
        Period period;
    } periods[] = {{"A month's statistics", Period(first, last)},
                   {"A month's night shift (20:00:00-08:00:00)",
                    Period(first, last, ShiftHours(QTime(20, 0), QTime(8, 0)))}};
    for (const auto &month : periods) {
        const BoundStatement statement = PlantCounts(month.period, std::nullopt).statement();
        ProductionCounts counts;
        double best = -1;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            plant.runPrepared(statement.text, statement.values,
                              [&counts](QSqlQuery &rows) { counts = PlantCounts::read(rows); });
            const double ms = clock.nsecsElapsed() / 1e6;
            best = round == 0 ? ms : std::min(best, ms);
        }
        std::printf("%s for all %d lines (%lld records counted, %d hours), best of %d:\n", month.name,
                    StatisticsLines, counts.total(), int(counts.perHour().size()), Rounds);
        std::printf("  the viewer's statement (PlantDatabase, in process)  %8.1f ms  (target 100 ms)\n", best);
        std::printf("  psql running the same prepared statement (server)   %8.1f ms\n",
                    psqlBest(cluster, address, statement).execute);
    }
}

// A plant of `PlantLines` lines of `perLine` records each, written on the
// server: the shipper's schema, a partition a month, the lines' keys.
bool fillPlant(const QSqlDatabase &db, qint64 perLine)
{
    PlantSchema schema(db);
    if (!schema.upgrade()) {
        std::fprintf(stderr, "no schema: %s\n", qPrintable(schema.error()));
        return false;
    }
    const QDateTime first(QDate(2024, 1, 1), QTime(0, 0));
    const QDate lastMonth = first.addSecs(perLine * SecondsApart + PlantLines).date();
    for (QDate month = first.date(); month <= lastMonth; month = month.addMonths(1)) {
        if (!schema.ensureMonth(month.toString(QStringLiteral("yyyy-MM"))))
            return false;
    }
    QSqlQuery query(db);
    for (int line = 0; line < PlantLines; ++line) {
        query.prepare(QStringLiteral(
            "INSERT INTO plant_production (line, generation, uid, channel, correlate, detecttime, "
            "diameter, hight, model, pic, time) "
            "SELECT ?, 1, i, i % 4, 0.5 + (i % 500) / 1000.0, '0.12', 600 + i % 7, 80 + i % 5, "
            "CASE WHEN i % 50 = 0 THEN 'NG' ELSE 'M' || (i % 12) END, NULL, "
            "to_char(timestamp '2024-01-01' + (i * ? + ?) * interval '1 second', "
            "'YYYY-MM-DD HH24:MI:SS') FROM generate_series(1, ?) AS i"));
        query.addBindValue(QStringLiteral("L%1").arg(line));
        query.addBindValue(SecondsApart);
        query.addBindValue(line / 2);
        query.addBindValue(perLine);
        if (!query.exec())
            return false;
        query.prepare(QStringLiteral("INSERT INTO plant_lines (line, generation, file_identity, shipped_uid) "
                                     "VALUES (?, 1, 'bench', ?)"));
        query.addBindValue(QStringLiteral("L%1").arg(line));
        query.addBindValue(perLine);
        if (!query.exec())
            return false;
    }
    return query.exec(QStringLiteral("VACUUM ANALYZE plant_production, plant_lines"));
}

struct Step
{
    const char *name;
    int offset;
};

// The viewer's time for a page's statement and its rows read as the
// production job reads them, best of `Rounds`; the page read in `rows`.
double viewerStepMs(RecordDatabase &db, const BoundStatement &statement, ProductionRows &rows)
{
    double best = -1;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        QSqlQuery page = db.fetchDetached(statement.text, statement.values);
        rows = ProductionRows::read(page);
        const double ms = clock.nsecsElapsed() / 1e6;
        best = round == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The page steps of one result as the production page takes them.
void pageSteps(const PlantCluster &cluster, const QString &address, PlantDatabase &db,
               const std::optional<QString> &line)
{
    const Period all(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    const PlantRecords records(RecordSelection::production(all), line);
    const qint64 count = db.fetchCount(records.countStatement().text, records.countStatement().values);
    PlantPages pages(records);
    pages.setCounted(RecordSelection::production(all), int(count), SliceTable());
    const int last = int((count - 1) / PageSize) * PageSize;
    const Step steps[] = {{"first", 0}, {"next", PageSize}, {"a middle page by number", int(count / 2 / PageSize) * PageSize},
                          {"last", last}, {"previous", last - PageSize}};
    std::printf("  %s (%lld records), page of %d:\n", line ? qPrintable(*line) : "all lines", count, PageSize);
    for (const Step &step : steps) {
        const BoundStatement statement = pages.pageStatement(step.offset, PageSize);
        ProductionRows rows;
        const double viewer = viewerStepMs(db, statement, rows);
        const PsqlTimes psql = psqlBest(cluster, address, statement);
        std::printf("    %-24s viewer %8.2f ms   psql %8.2f ms (%.2fx), executing alone %8.2f ms (%.2fx); "
                    "%d rows\n", step.name, viewer, psql.whole, viewer / psql.whole, psql.execute,
                    viewer / psql.execute, int(rows.rows.size()));
        pages.pageShown(step.offset, rows);
    }
}

// Milliseconds from the window's construction until it is shown and its
// production page's line box holds `lines` lines and "all lines" (none
// without a line box).
double startUpMs(const QString &database, int lines)
{
    const IniFile ini("[General]\ndatabase=" + database.toUtf8() + '\n');
    QElapsedTimer clock;
    clock.start();
    zrReport window;
    window.show();
    const auto *box = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line"));
    const bool shown = Heartbeat::waitUntil([&] {
        return window.windowHandle() && window.windowHandle()->isExposed()
            && (lines == 0 || (box && box->count() == lines + 1));
    });
    return shown ? clock.nsecsElapsed() / 1e6 : -1;
}

void startUp(const QString &address)
{
    const FixtureDb empty;
    std::vector<double> plant;
    std::vector<double> line;
    for (int round = 0; round < Rounds; ++round) {
        plant.push_back(startUpMs(address, PlantLines));
        line.push_back(startUpMs(empty.path(), 0));
    }
    std::sort(plant.begin(), plant.end());
    std::sort(line.begin(), line.end());
    std::printf("  start-up until the window is shown and its line box filled, median of %d:\n"
                "    over the plant %8.1f ms (target 500 ms), over an empty line file %8.1f ms\n",
                Rounds, plant[Rounds / 2], line[Rounds / 2]);
}

void viewerOverPlant(PlantCluster &cluster, qint64 total)
{
    const QString address = cluster.createDatabase();
    QElapsedTimer clock;
    clock.start();
    if (!fillPlant(cluster.connect(address, Plant), total / PlantLines)) {
        std::fprintf(stderr, "could not fill the plant\n");
        return;
    }
    QSqlDatabase::removeDatabase(Plant);
    std::printf("The viewer over %lld plant records in %d lines (filled on the server in %.0f s):\n",
                total / PlantLines * PlantLines, PlantLines, clock.elapsed() / 1000.0);
    PlantDatabase db(PlantAddress::parse(address));
    if (!db.open()) {
        std::fprintf(stderr, "could not open the plant: %s\n", qPrintable(db.problem()));
        return;
    }
    pageSteps(cluster, address, db, std::nullopt);
    pageSteps(cluster, address, db, QStringLiteral("L2"));
    startUp(address);
}

int runInCluster(const QStringList &arguments)
{
    QProcess cluster;
    cluster.setProcessChannelMode(QProcess::ForwardedChannels);
    cluster.start(QStringLiteral("bash"), QStringList{QStringLiteral(RIMSCAN_PGCLUSTER), QStringLiteral("run")}
                                              + arguments);
    cluster.waitForFinished(-1);
    return cluster.exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PLANT_CLUSTER"))
        return runInCluster(app.arguments());
    QStringList arguments = app.arguments();
    const bool viewerOnly = arguments.removeAll(QStringLiteral("--viewer-only")) > 0;
    const int records = arguments.size() > 1 ? arguments.at(1).toInt() : 200000;
    const int lines = arguments.size() > 2 ? arguments.at(2).toInt() : 10;
    const qint64 plantRecords = arguments.size() > 3 ? arguments.at(3).toLongLong() : 10000000;
    PlantCluster cluster;
    if (!viewerOnly) {
        throughput(cluster, records);
        follow(cluster, lines);
        monthStatistics(cluster, records);
    }
    viewerOverPlant(cluster, plantRecords);
    return 0;
}
