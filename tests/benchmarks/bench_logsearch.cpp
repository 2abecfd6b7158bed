// Measures a search in the messages of a month of log records beside a
// writing station: the viewer's sliced count and its first page and next
// page read through its own connection, beside the same search as one
// statement for the count and one for the page run in process through the
// SQLite C API (the limit), with the station's longest write beside each
// and beside the station alone for as long.
//
// Usage: bench_logsearch [--folder PATH] [log rows] [station rows/s]
//        (default: 1000000 20)
// The log rows spread evenly over May 2019, in a folder on disk (default
// /var/tmp); one in 100,000 holds the rare text, one in ten the common one.
#include "browse/logpageread.h"
#include "browse/resultpages.h"
#include "db/detectdatadb.h"
#include "db/periodslices.h"
#include "db/recordselection.h"
#include "tests/benchmarks/besidestation.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/sqlitereference.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"
#include "tests/support/stationwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int PageSize = 50;
const QDateTime First(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC);
const QDateTime Last(QDate(2019, 5, 31), QTime(23, 59, 59), Qt::UTC);

struct Figure
{
    qint64 ms = -1;
    qint64 stationWriteMs = -1;
    int stationFailures = 0;
};

int stationRowsPerSecond = 20;

// Runs `read` beside a writing station, timed.
Figure beside(const QString &path, const std::function<void()> &read)
{
    // Without waiting for the disk at its commits: only its waits for the
    // lock count, however slow the shared disk is.
    const BesideStation run = BesideStation::run(path, stationRowsPerSecond, read,
                                                 StationWriter::Flush::Never);
    return {run.ms, run.stationWriteMs, run.stationFailures};
}

// `rows` log rows over the month, all kinds in turn.
bool fill(FixtureDb &fixture, int rows)
{
    QSqlQuery insert(fixture.database());
    const QString statement = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
        "insert into warningtable (class, message, time) select "
        "(case i % 3 when 0 then '1' when 1 then '4' else '5' end), "
        "(case when i % 100000 = 7 then 'rare fault ' when i % 10 = 3 then 'common fault ' "
        "else 'state ' end) || i, "
        "datetime('2019-05-01', '+' || (i * %2 / %1) || ' seconds') from n")
                                  .arg(rows - 1)
                                  .arg(First.secsTo(Last));
    return insert.exec(statement);
}

// The page from `offset` on as the log page reads it, shown in `pages`.
int readPage(DetectDataDB &db, ResultPages &pages, int offset)
{
    DirectJob direct(&db);
    LogPageRead read(pages, offset, PageSize);
    const LogRows page = direct.run(read);
    pages.pageShown(offset, page.rows.size(), page.first, page.last);
    return direct.failed ? -1 : page.rows.size();
}

// The same search as one count and one page statement over the month.
QVector<BoundStatement> oneStatementSearch(const RecordSelection &selection)
{
    return {{QStringLiteral("select count(*) from warningtable where %1").arg(selection.condition()),
             selection.boundValues()},
            {QStringLiteral("select * from warningtable where %1 order by time desc, uid desc "
                            "limit ? offset 0")
                 .arg(selection.condition()),
             selection.boundValues() << PageSize}};
}

void measure(DetectDataDB &db, const QString &path, const QString &text)
{
    const RecordSelection selection =
        RecordSelection::log(Period(First, Last)).withMessagePart(text);
    QSqlError error;
    int count = 0;
    int firstRows = 0;
    int nextRows = 0;
    ResultPages pages(selection, ResultPages::Order::NewestFirst);
    // Brings the file's pages into the caches, as the viewer's first look does.
    PeriodSlices::countRecords(db, selection, error);
    const Figure viewerCount = beside(path, [&] {
        count = PeriodSlices::countRecords(db, selection, error);
    });
    pages.setCounted(selection, count);
    const Figure firstPage = beside(path, [&] {
        firstRows = readPage(db, pages, 0);
    });
    // A page after the first only where the result has one.
    const Figure nextPage = beside(path, [&] {
        if (count > PageSize)
            nextRows = readPage(db, pages, PageSize);
    });
    SqliteReference sqlite(path);
    const Figure limit = beside(path, [&] { sqlite.runMs(oneStatementSearch(selection)); });
    const Figure alone = beside(path, [&] {
        QThread::msleep(ulong(viewerCount.ms + firstPage.ms + nextPage.ms));
    });
    std::printf("%-14s %8d | %9lld %9lld %9lld %9lld | %9lld %9lld %9lld %9lld %9lld"
                "   rows %d + %d, failed writes %d, %s\n",
                qPrintable(text), count, viewerCount.ms, firstPage.ms, nextPage.ms, limit.ms,
                viewerCount.stationWriteMs, firstPage.stationWriteMs, nextPage.stationWriteMs,
                limit.stationWriteMs, alone.stationWriteMs, firstRows, nextRows,
                viewerCount.stationFailures + firstPage.stationFailures
                    + nextPage.stationFailures,
                error.isValid() || !sqlite.errorText().isEmpty() ? "FAILED" : "ok");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const BenchFolder base(args);
    const int rows = args.value(1, QStringLiteral("1000000")).toInt();
    stationRowsPerSecond = args.value(2, QStringLiteral("20")).toInt();

    QTemporaryDir folder(base.scratchTemplate(QStringLiteral("bench-logsearch")));
    FixtureDb fixture(folder.path());
    std::printf("filling %d log rows over May 2019; the station writes %d rows/s ...\n", rows,
                stationRowsPerSecond);
    if (!fill(fixture, rows))
        return 1;
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    db.openDataBase();

    std::printf("%-14s %8s | %9s %9s %9s %9s | %s\n", "search", "found", "count ms",
                "page 1 ms", "page 2 ms", "C API ms",
                "station's longest write: count, page 1, page 2, C API, alone (ms)");
    for (const QString &text : {QStringLiteral("rare fault"), QStringLiteral("common fault")})
        measure(db, fixture.path(), text);
    return 0;
}
