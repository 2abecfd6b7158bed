// Measures a search in the messages of a month of log records beside a
// writing station: the viewer's sliced count and each kind of page step
// (page 1, Next, Previous, Last and a page by its number) read through its
// own connection, beside the same search as one statement each for the
// count, page 1 and the last page run in process through the SQLite C API
// (the limit), with the station's longest write beside each and beside the
// station alone for as long.
//
// Usage: bench_logsearch [--folder PATH] [log rows] [station rows/s]
//        (default: 1000000 20)
// The log rows spread evenly over May 2019, in a folder on disk (default
// /var/tmp); one in 100,000 holds the rare text, one in 2,000 the scarce
// one, one in ten the common one.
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

#include <algorithm>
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
        "(case when i % 100000 = 7 then 'rare fault ' when i % 2000 = 11 then 'scarce fault ' "
        "when i % 10 = 3 then 'common fault ' else 'state ' end) || i, "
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

// The same search as one statement each for the count, page 1 and the last
// page of `lastRows` rows over the month.
QVector<BoundStatement> oneStatementSearch(const RecordSelection &selection, int lastRows)
{
    const QString rows = QStringLiteral("select * from warningtable where %1 order by %2 limit ?")
                             .arg(selection.condition());
    const QString count = QStringLiteral("select count(*) from warningtable where %1");
    return {{count.arg(selection.condition()), selection.boundValues()},
            {rows.arg(QStringLiteral("time desc, uid desc")), selection.boundValues() << PageSize},
            {QStringLiteral("select * from (%1) order by time desc, uid desc")
                 .arg(rows.arg(QStringLiteral("time, uid"))),
             selection.boundValues() << lastRows}};
}

// The figures of one search, in the order the header names them.
void print(const QString &text, int count, const QVector<Figure> &figures, int failures,
           bool failed)
{
    std::printf("%-13s %7d %10s", qPrintable(text), count, "");
    for (const Figure &figure : figures)
        std::printf(" %9lld", figure.ms);
    std::printf("\n%-21s station   ", "");
    for (const Figure &figure : figures)
        std::printf(" %9lld", figure.stationWriteMs);
    std::printf("   failed writes %d, %s\n", failures, failed ? "FAILED" : "ok");
}

void measure(DetectDataDB &db, const QString &path, const QString &text)
{
    const RecordSelection selection =
        RecordSelection::log(Period(First, Last)).withMessagePart(text);
    QSqlError error;
    int count = 0;
    ResultPages pages(selection, ResultPages::Order::NewestFirst);
    // Brings the file's pages into the caches, as the viewer's first look does.
    PeriodSlices::countRecords(db, selection, error);
    QVector<Figure> figures{beside(path, [&] {
        count = PeriodSlices::countRecords(db, selection, error);
    })};
    pages.setCounted(selection, count);
    const int lastOffset = count > 0 ? (count - 1) / PageSize * PageSize : 0;
    const int pageCount = lastOffset / PageSize + 1;
    // Page 1, Next twice, Previous, Last, then the middle page by its
    // number; a step the result has no page for besides page 1 is left out
    // (-1).
    bool failed = false;
    figures << beside(path, [&] { failed |= readPage(db, pages, 0) < 0; });
    for (const int offset :
         {PageSize, 2 * PageSize, PageSize, lastOffset, pageCount / 2 * PageSize}) {
        if (offset == 0 || offset >= count) {
            figures << Figure();
            continue;
        }
        figures << beside(path, [&] { failed |= readPage(db, pages, offset) < 0; });
    }
    SqliteReference sqlite(path);
    figures << beside(path, [&] {
        sqlite.runMs(oneStatementSearch(selection, count - lastOffset));
    });
    qint64 viewerMs = 0;
    for (const Figure &figure : figures.mid(0, figures.size() - 1))
        viewerMs += std::max<qint64>(figure.ms, 0);
    figures << beside(path, [&] { QThread::msleep(ulong(viewerMs)); });
    int failures = 0;
    for (const Figure &figure : figures)
        failures += figure.stationFailures;
    print(text, count, figures, failures,
          failed || error.isValid() || !sqlite.errorText().isEmpty());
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

    std::printf("%-13s %7s %10s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "search", "found", "",
                "count", "page 1", "next", "next", "previous", "last", "middle", "C API",
                "alone");
    for (const QString &text : {QStringLiteral("rare fault"), QStringLiteral("scarce fault"),
                                QStringLiteral("common fault")})
        measure(db, fixture.path(), text);
    std::printf("ms: the read; station: the station's longest write beside it. C API: the "
                "count, page 1 and the last page as one statement each.\n");
    return 0;
}
