// Measures rimscan-ship against a throwaway PostgreSQL cluster, each figure
// beside a reference from the same run:
// - shipping a line without pictures, records a second, beside psql's \copy
//   of the same rows (a process, as rimscan-ship is), the two taking turns
//   and the best turn of each printed;
// - with several lines written at a line's pace, the delay from a record's
//   write in its line to its row in the plant, beside the poll interval;
// - the stations' longest write beside the following shipper, beside the
//   same stations writing alone;
// - the viewer's statistics of a month for all lines, and of its night shift
//   (the plant's hour counts for the whole hours, the partial ones from the
//   rows), the statement through the viewer's PlantDatabase, beside psql
//   running the same prepared statement with the viewer's settings (the
//   server's time, by \timing).
//
// Usage: bench_plant [records] [lines]   (default: 200000 10)
// Without PLANT_CLUSTER it runs itself through scripts/pgcluster.sh.
#include "db/period.h"
#include "db/plantaddress.h"
#include "db/plantcounts.h"
#include "db/plantdatabase.h"
#include "db/productioncounts.h"
#include "tests/support/fixturedb.h"
#include "tests/support/largefixture.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shipperrun.h"
#include "tests/support/stationwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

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
    qint64 longestWrite() const
    {
        qint64 longest = 0;
        for (const auto &station : stations)
            longest = std::max(longest, station->longestWriteMs());
        return longest;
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
    const qint64 alone = lines.longestWrite();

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
    const qint64 beside = lines.longestWrite();
    std::sort(delays.begin(), delays.end());
    const auto at = [&delays](double share) {
        return delays.empty() ? -1 : delays[std::min(delays.size() - 1, size_t(share * delays.size()))];
    };
    std::printf("%d lines at %d records/s each, shipper polling every %d ms (%zu records seen):\n", lineCount,
                RowsPerLineSecond, PollMs, delays.size());
    std::printf("  delay from the line to the plant: median %lld ms, 99%% %lld ms, longest %lld ms\n",
                at(0.5), at(0.99), delays.empty() ? -1 : delays.back());
    std::printf("  the stations' longest write: %lld ms beside the shipper, %lld ms writing alone\n",
                beside, alone);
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

// psql running `statement` prepared, `Rounds` times; the server's best time in ms.
double psqlBest(const PlantCluster &cluster, const QString &address, const BoundStatement &statement)
{
    QStringList literals;
    const QString text = prepared(statement, literals);
    QStringList arguments{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                          QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                          QString::number(cluster.port()), QStringLiteral("-U"), QStringLiteral("plant"),
                          QStringLiteral("-d"), address.section(QLatin1Char('/'), -1),
                          QStringLiteral("-c"), QStringLiteral("SET jit = off"),
                          QStringLiteral("-c"), QStringLiteral("PREPARE month AS ") + text,
                          QStringLiteral("-c"), QStringLiteral("\\timing on")};
    for (int round = 0; round < Rounds; ++round)
        arguments << QStringLiteral("-c") << QStringLiteral("EXECUTE month(%1)").arg(literals.join(QLatin1Char(',')));
    QProcess psql;
    psql.start(QStringLiteral("psql"), arguments);
    psql.waitForFinished(-1);
    static const QRegularExpression timing(QStringLiteral("^Time: ([0-9.]+) ms"),
                                           QRegularExpression::MultilineOption);
    double best = -1;
    auto found = timing.globalMatch(QString::fromUtf8(psql.readAllStandardOutput()));
    while (found.hasNext()) {
        const double ms = found.next().captured(1).toDouble();
        best = best < 0 ? ms : std::min(best, ms);
    }
    if (best < 0)
        std::fprintf(stderr, "psql failed: %s\n", psql.readAllStandardError().constData());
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
                    psqlBest(cluster, address, statement));
    }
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
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PLANT_CLUSTER"))
        return runInCluster(app.arguments());
    const QStringList arguments = app.arguments();
    const int records = arguments.size() > 1 ? arguments.at(1).toInt() : 200000;
    const int lines = arguments.size() > 2 ? arguments.at(2).toInt() : 10;
    PlantCluster cluster;
    throughput(cluster, records);
    follow(cluster, lines);
    monthStatistics(cluster, records);
    return 0;
}
