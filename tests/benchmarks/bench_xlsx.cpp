// Measures an Excel export of many production records beside references
// from the same run: the same rows written as CSV in process through
// SQLite's C API (the limit) and by the sqlite3 shell (a process), the CSV
// export of the window's job, and a headless CSV export of the command
// line; then the workbook export's peak memory beside a small one; then a
// workbook with thumbnails of as many records as one may have, beside the
// same records' workbook without them.
//
// Usage: bench_xlsx [--folder PATH] [records ...]   (default: 1000000)
// Each size fills a file on disk (in /var/tmp or PATH) with that many
// records two seconds apart, plus a thousand records of the day before for
// the small export.
#include "db/detectdatadb.h"
#include "export/recordexport.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/exportbench.h"
#include "tests/support/exportedfile.h"
#include "tests/support/exportfixture.h"
#include "tests/support/exportrun.h"
#include "tests/support/viewerprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int LongestRunMs = ExportBench::LongestRunMs;

const ExportFixture Thumbnailed(QStringLiteral("2024-04-20 00:00:00"),
                                QStringLiteral("2024-04-21 00:00:00"),
                                int(RecordExport::ThumbnailLimit), 10);
// The pictures of the thumbnailed records: each its own, of a camera's size.
const QSize PictureSize(640, 480);

// Writes the fixture's rows as CSV through the C API: the fastest an export
// of them can be. Milliseconds, or -1.
qint64 cApiCsvMs(const QString &db, const ExportFixture &fixture, const QString &csv)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3 *connection = nullptr;
    std::FILE *out = std::fopen(QFile::encodeName(csv).constData(), "w");
    if (!out || sqlite3_open_v2(QFile::encodeName(db).constData(), &connection,
                                SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (out)
            std::fclose(out);
        sqlite3_close(connection);
        return -1;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = fixture.selectSql().toUtf8();
    bool ok = sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column)
            std::fprintf(out, column ? ",%s" : "%s",
                         reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
        std::fputc('\n', out);
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    ok = std::fclose(out) == 0 && ok;
    return ok ? clock.elapsed() : -1;
}

// The command line's CSV export of the same period, in a process of its own.
qint64 headlessMs(const ExportBench &setup)
{
    if (!ExportedFile::write(setup.file("rimscan.ini"),
                             "[General]\ndatabase=" + setup.path().toUtf8() + "\n"))
        return -1;
    ViewerProcess viewer(setup.folder().path());
    QElapsedTimer clock;
    clock.start();
    const bool ok = viewer.run({QStringLiteral("--export"), QStringLiteral("production"),
                                QStringLiteral("--from"), setup.large().start,
                                QStringLiteral("--to"), setup.large().end, QStringLiteral("--out"),
                                setup.file("headless.csv")},
                               -1);
    return ok && viewer.exitCode() == 0 ? clock.elapsed() : -1;
}

void throughput(const ExportBench &setup)
{
    std::printf(" throughput\n");
    const int records = setup.large().records;
    ExportRun xlsx(&setup.db(), setup.large().selection(), setup.file("export.xlsx"),
                   RecordWriter::Format::Xlsx);
    const qint64 xlsxMs = xlsx.run(LongestRunMs);
    ExportBench::reportRate("workbook export (.xlsx)", records, xlsxMs, xlsxMs < 0 ? "(FAILED)" : "");
    const qint64 apiMs = cApiCsvMs(setup.path(), setup.large(), setup.file("capi.csv"));
    ExportBench::reportRate("CSV through the C API, in process", records, apiMs,
               lineCount(setup.file("capi.csv")) == records ? "(reference)" : "(reference FAILED)");
    const qint64 toolMs = setup.shellMs(setup.large(), setup.file("sqlite3.csv"));
    ExportBench::reportRate("sqlite3 -csv, a process", records, toolMs, "(reference)");
    if (xlsxMs > 0 && apiMs > 0)
        std::printf("  workbook export at %.2fx the C API's CSV throughput\n",
                    double(apiMs) / double(xlsxMs));

    ExportRun csv(&setup.db(), setup.large().selection(), setup.file("window.csv"));
    const qint64 windowMs = csv.run(LongestRunMs);
    ExportBench::reportRate("CSV export, the window's job", records, windowMs, "(reference)");
    const qint64 commandMs = headlessMs(setup);
    ExportBench::reportRate("CSV export, headless command line (a process)", records, commandMs,
               commandMs < 0 ? "(FAILED)" : "");
}

// Gives each of the fixture's records a picture of its own colour, so that
// the workbook stores every one rather than one for all.
bool ownPictures(FixtureDb &fixture, const ExportFixture &records)
{
    return fixture.transaction([&] {
        QSqlQuery update(fixture.database());
        update.prepare(QStringLiteral("update wftable set pic = ? where time = ?"));
        for (int i = 0; i < records.records; ++i) {
            update.addBindValue(FixtureDb::image(PictureSize, QColor(i % 256, i / 256 % 256, 128)));
            update.addBindValue(records.timeOf(i));
            update.exec();
        }
    });
}

struct WorkbookRun
{
    qint64 ms;
    qint64 peakKiB;
};

WorkbookRun thumbnailRun(DetectDataDB &db, const QString &path, bool thumbnails)
{
    if (!PeakMemory::reset())
        return {-1, -1};
    ExportRun run(&db, Thumbnailed.selection(), path, RecordWriter::Format::Xlsx);
    run.setThumbnails(thumbnails);
    const qint64 ms = run.run(LongestRunMs);
    return {ms, ms < 0 ? -1 : PeakMemory::residentKiB()};
}

void thumbnails(const ExportBench &setup)
{
    std::printf(" thumbnails (%d x %d pictures)\n", PictureSize.width(), PictureSize.height());
    // Without first: memory the larger run leaves to the process would count in its peak.
    const WorkbookRun without = thumbnailRun(setup.db(), setup.file("plain.xlsx"), false);
    const WorkbookRun with = thumbnailRun(setup.db(), setup.file("thumbnails.xlsx"), true);
    ExportBench::reportRate("workbook export with thumbnails", Thumbnailed.records, with.ms,
               with.ms < 0 ? "(FAILED)" : "");
    ExportBench::reportRate("workbook export without", Thumbnailed.records, without.ms, "(reference)");
    std::printf("  peak resident memory: %lld KiB with thumbnails, %lld KiB without "
                "(reference), %+lld KiB; the file %lld KiB\n",
                with.peakKiB, without.peakKiB, with.peakKiB - without.peakKiB,
                QFileInfo(setup.file("thumbnails.xlsx")).size() / 1024);
}

void benchmark(const BenchFolder &base, int records)
{
    const ExportBench setup(base.scratchTemplate(QStringLiteral("bench_xlsx")), records);
    if (!setup.isValid())
        return;
    if (!Thumbnailed.addTo(setup.fixture()) || !ownPictures(setup.fixture(), Thumbnailed)) {
        std::printf(" the thumbnails' records could not be written\n");
        return;
    }
    // Memory first: the peak of the throughput runs would hide the small one's.
    setup.reportPeakMemory(RecordWriter::Format::Xlsx, "writing a workbook of");
    thumbnails(setup);
    throughput(setup);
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
        sizes = {1000000};
    for (int records : sizes)
        benchmark(base, records);
    return 0;
}
