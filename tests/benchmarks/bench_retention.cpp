// Measures the retention clean-up on large files beside a writing station:
// rows deleted a second, and how long the station waited and wrote, each
// beside a reference from the same run: the same clean-up as one statement
// through SQLite's C API in this process and through the sqlite3 shell, on a
// copy of the same file, and the station writing alone on the same file for
// as long as the pass took, just after it (a disk shared with other work
// stalls now and then, the longer the run the likelier). The last scenario
// is the first pass after one that was killed in a commit, which leaves a
// hot journal behind: the station's writes beside it, and, as its
// reference, how long SQLite alone takes to roll that journal back.
//
// Usage: bench_retention [--folder FOLDER] [rows ...]   (default: 100000 1000000)
// Each size fills a file with that many production records and as many log
// rows of classes 1, 4 and 5 in turn, in a folder on disk (default /var/tmp,
// the disk's flushes counting as they do at a line).
//
// bench_retention --delete-before PATH TIME runs one pass on PATH and is
// what the killed scenario kills.
#include "db/detectdatadb.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/support/fixturedb.h"
#include "tests/support/largefixture.h"
#include "tests/support/onestatementcleanup.h"
#include "tests/support/stationwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Scenario
{
    const char *name;
    QString cutOff;   // empty: production records stay
    int keep;         // negative: log rows stay
};

const QString StationRows =
    QStringLiteral("time = ") + DataBaseSql::sqlLiteral(QLatin1String(StationWriter::Time));

int countRows(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

// Rows of the file other than the station's.
int fixtureRows(const QSqlDatabase &db)
{
    return countRows(db, QStringLiteral("select (select count(*) from wftable where not %1) + "
                                        "(select count(*) from warningtable where not %1)")
                             .arg(StationRows));
}

int stationRows(const QSqlDatabase &db)
{
    return countRows(db, QStringLiteral("select (select count(*) from wftable where %1) + "
                                        "(select count(*) from warningtable where %1)")
                             .arg(StationRows));
}

QString copyOf(const QString &path, const QString &name)
{
    const QString copy = QFileInfo(path).dir().filePath(name);
    QFile::remove(copy);
    return QFile::copy(path, copy) ? copy : QString();
}

// Milliseconds the sqlite3 shell takes for the scenario's one-statement
// clean-up on a copy of `path`, or -1.
qint64 shellMs(const QString &path, const Scenario &scenario)
{
    const QString copy = copyOf(path, QStringLiteral("shell.db"));
    const QStringList statements = OneStatementCleanup::statements(scenario.cutOff, scenario.keep);
    QElapsedTimer clock;
    clock.start();
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {copy, statements.join(QLatin1Char(';'))});
    const bool ok = shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit
        && shell.exitCode() == 0;
    const qint64 ms = clock.elapsed();
    QFile::remove(copy);
    return ok ? ms : -1;
}

// Milliseconds SQLite's C API takes, in this process, for the scenario's
// one-statement clean-up on a copy of `path`, or -1.
qint64 cApiMs(const QString &path, const Scenario &scenario)
{
    const QString copy = copyOf(path, QStringLiteral("capi.db"));
    const QStringList statements = OneStatementCleanup::statements(scenario.cutOff, scenario.keep);
    sqlite3 *db = nullptr;
    QElapsedTimer clock;
    clock.start();
    bool ok = sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr)
        == SQLITE_OK;
    ok = ok && sqlite3_exec(db, statements.join(QLatin1Char(';')).toUtf8().constData(), nullptr,
                            nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close(db);
    const qint64 ms = clock.elapsed();
    QFile::remove(copy);
    return ok ? ms : -1;
}

// The transactions of a pass while it lives, as the database log gives
// each: how long it held the file, how long its commit took and how much it
// journaled. One at a time.
class HoldLog
{
public:
    HoldLog()
    {
        s_log = this;
        s_others = qInstallMessageHandler(&HoldLog::take);
        QLoggingCategory::setFilterRules(QStringLiteral("rimscan.db.debug=true"));
    }
    ~HoldLog()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(s_others);
        s_log = nullptr;
    }
    HoldLog(const HoldLog &) = delete;
    HoldLog &operator=(const HoldLog &) = delete;

    void report() const
    {
        std::printf("  its %zu transactions held the file %s ms, their commits %s ms, and "
                    "journaled %s KiB (median / 99 %% / longest or largest)\n",
                    m_heldMs.size(), spread(m_heldMs).constData(), spread(m_commitMs).constData(),
                    spread(m_journalKib).constData());
    }

private:
    static void take(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        static const QRegularExpression hold(QStringLiteral(
            "held the file (\\d+) ms, its commit (\\d+) ms; \\d+ rows deleted, (\\d+) KiB"));
        const QRegularExpressionMatch match = hold.match(message);
        if (match.hasMatch()) {
            s_log->m_heldMs.push_back(match.captured(1).toLongLong());
            s_log->m_commitMs.push_back(match.captured(2).toLongLong());
            s_log->m_journalKib.push_back(match.captured(3).toLongLong());
        } else if (type != QtDebugMsg) {
            s_others(type, context, message);
        }
    }
    static QByteArray spread(std::vector<qint64> values)
    {
        if (values.empty())
            return "-";
        std::sort(values.begin(), values.end());
        return QByteArray::number(values[values.size() / 2]) + " / "
            + QByteArray::number(values[values.size() * 99 / 100]) + " / "
            + QByteArray::number(values.back());
    }

    static HoldLog *s_log;
    static QtMessageHandler s_others;
    std::vector<qint64> m_heldMs;
    std::vector<qint64> m_commitMs;
    std::vector<qint64> m_journalKib;
};

HoldLog *HoldLog::s_log = nullptr;
QtMessageHandler HoldLog::s_others = nullptr;

// The station's writes: its longest wait for the lock is how long the
// viewer held it off.
void reportStation(const char *beside, const StationWriter &station)
{
    std::printf("  station %s: %d writes, %d failed, longest wait %lld ms, longest write %lld ms, "
                "median write %.1f ms\n",
                beside, station.written(), station.failures(), station.longestWaitMs(),
                station.longestWriteMs(), station.medianWriteMs());
}

void report(const char *name, int deleted, qint64 ms, const char *note)
{
    std::printf("  %-34s %9d rows deleted in %7lld ms = %9.0f rows/s %s\n", name, deleted, ms,
                ms > 0 ? deleted * 1000.0 / ms : 0.0, note);
}

// The station writing alone on `path` for `ms`: the reference of its writes
// beside a pass that took as long.
void stationAlone(const QString &path, qint64 ms)
{
    StationWriter station(path);
    station.start();
    QThread::msleep(ms);
    station.finish();
    reportStation("alone as long, just after (reference)", station);
}

void runScenario(const QString &pristine, const Scenario &scenario)
{
    std::printf(" %s\n", scenario.name);
    const QString path = copyOf(pristine, QStringLiteral("wheelhubwf.db"));
    {
        DetectDataDB db(path, QStringLiteral("QSQLITE"));
        if (!db.openDataBase())
            return;
        const int before = fixtureRows(db.database());
        const HoldLog holds;
        StationWriter station(path);
        station.start();
        QElapsedTimer clock;
        clock.start();
        bool ok = scenario.cutOff.isEmpty() || db.deleteDataBefore(scenario.cutOff);
        ok = ok && (scenario.keep < 0 || (db.trimLogClass(1, scenario.keep)
                                           && db.trimLogClass(4, scenario.keep)));
        const qint64 passMs = clock.elapsed();
        station.finish();
        const int deleted = before - fixtureRows(db.database());
        report("chunked pass beside the station", deleted, passMs, ok ? "" : "(a statement FAILED)");
        holds.report();
        report("SQLite C API, one statement, alone", deleted, cApiMs(pristine, scenario),
               "(reference)");
        report("sqlite3 shell, one statement, alone", deleted, shellMs(pristine, scenario),
               "(reference, a process)");
        reportStation("beside the pass", station);
        std::printf("  %d of the station's %d rows still there\n", stationRows(db.database()),
                    2 * station.written());
        stationAlone(path, passMs);
    }
    QFile::remove(path);
}

QString journalOf(const QString &path)
{
    return path + QStringLiteral("-journal");
}

// Whether the journal at `path` is one a reader must roll back: SQLite
// writes its header's magic only once the journal is flushed, in a commit,
// before it writes the file; a journal cut short before that is ignored.
bool isHot(const QString &path)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QFile journal(path);
    return journal.open(QIODevice::ReadOnly) && journal.read(magic.size()) == magic;
}

// Runs a pass on a copy of `pristine` in a child process and kills it in a
// commit some way into the pass, while the commit writes the file; the copy
// is left with a hot journal. Empty when no kill left one.
QString killedMidPass(const QString &pristine, const QString &cutOff)
{
    constexpr int Attempts = 10;
    constexpr qint64 WatchMs = 2000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QString path = copyOf(pristine, QStringLiteral("killed.db"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--delete-before"), path, cutOff});
        if (!child.waitForStarted())
            return QString();
        QElapsedTimer watch;
        watch.start();
        while (!child.waitForFinished(0) && !(watch.elapsed() > WatchMs && isHot(journalOf(path))))
            QThread::yieldCurrentThread();
        child.kill();
        child.waitForFinished(-1);
        if (isHot(journalOf(path)))
            return path;
    }
    return QString();
}

// How long SQLite's C API takes for the first read of a copy of `path` with
// its journal, which rolls the journal back where it is hot.
struct Rollback
{
    qint64 ms = -1;           // -1: the copy could not be read
    bool rolledBack = false;  // false: SQLite found nothing to roll back
};

Rollback rollbackOf(const QString &path)
{
    const QString copy = copyOf(path, QStringLiteral("rollback.db"));
    const QString journal = journalOf(copy);
    QFile::remove(journal);
    Rollback rollback;
    if (!QFile::copy(journalOf(path), journal))
        return rollback;
    sqlite3 *db = nullptr;
    QElapsedTimer clock;
    clock.start();
    bool ok = sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr)
        == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close(db);
    rollback.ms = ok ? clock.elapsed() : -1;
    rollback.rolledBack = !QFile::exists(journal);
    QFile::remove(journal);
    QFile::remove(copy);
    return rollback;
}

void afterKilledPass(const QString &pristine, const QString &cutOff)
{
    std::printf(" the first pass after one killed mid-way (delete every production record)\n");
    const QString path = killedMidPass(pristine, cutOff);
    if (path.isEmpty()) {
        std::printf("  no kill left a hot journal\n");
        return;
    }
    const qint64 journalKb = QFileInfo(journalOf(path)).size() / 1024;
    const Rollback rollback = rollbackOf(path);
    {
        DetectDataDB db(path, QStringLiteral("QSQLITE"));
        const HoldLog holds;
        StationWriter station(path);
        station.start();
        QElapsedTimer clock;
        clock.start();
        const bool ok = db.openDataBase() && db.deleteDataBefore(cutOff);
        const qint64 passMs = clock.elapsed();
        station.finish();
        std::printf("  pass %s in %lld ms; a journal of %lld KiB left, whose first read "
                    "through SQLite's C API alone takes %lld ms (reference; %s)\n",
                    ok ? "done" : "FAILED", passMs, journalKb, rollback.ms,
                    rollback.rolledBack ? "it rolls the journal back" : "nothing to roll back");
        holds.report();
        reportStation("beside the pass", station);
        stationAlone(path, passMs);
    }
    QFile::remove(path);
}

bool fill(FixtureDb &fixture, int rows)
{
    return fixture.transaction([&] {
        QSqlQuery query(fixture.database());
        for (const QString &sql : largeFixtureSql(rows)) {
            if (!query.exec(sql))
                std::printf("fill failed: %s\n", qPrintable(query.lastError().text()));
        }
    });
}

void benchmark(int rows, const BenchFolder &base)
{
    QTemporaryDir folder(base.scratchTemplate(QStringLiteral("bench_retention")));
    std::printf("%d production records, %d log rows (classes 1, 4, 5 in turn), in %s\n", rows,
                rows, qPrintable(folder.path()));
    QString pristine;
    {
        FixtureDb fixture(folder.path());
        if (!fixture.isValid() || !fill(fixture, rows))
            return;
        pristine = copyOf(fixture.path(), QStringLiteral("pristine.db"));
    }
    const QString cutOff = QStringLiteral("2020-01-01");
    for (const Scenario &scenario : {Scenario{"delete every production record", cutOff, -1},
                                     Scenario{"trim classes 1 and 4 to 1,000", QString(), 1000},
                                     Scenario{"trim classes 1 and 4 to 100,000", QString(), 100000}}) {
        if (scenario.keep < rows / 3)
            runScenario(pristine, scenario);
    }
    afterKilledPass(pristine, cutOff);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--delete-before")) {
        DetectDataDB db(arguments.at(2), QStringLiteral("QSQLITE"));
        return db.openDataBase() && db.deleteDataBefore(arguments.at(3)) ? 0 : 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList options = arguments.mid(1);
    const BenchFolder base(options);
    QList<int> sizes;
    for (const QString &argument : qAsConst(options))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    for (int rows : sizes)
        benchmark(rows, base);
    return 0;
}
