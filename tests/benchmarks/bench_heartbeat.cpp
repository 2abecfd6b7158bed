// Measures how long the window's event loop stalls while the production page
// queries a large database, steps through its pages and looks up record
// images, beside the stalls of the idle event loop in the same run; and what
// decoding thumbnails at the shown size saves against decoding in full.
//
// Usage: bench_heartbeat [--folder PATH] [records [days]]   (default: 200000 over 30 days)
// Writes a demo database with that many records, the newest now, into a
// folder on disk (default /var/tmp), and names it in a rimscan.ini in the
// working directory, where the window reads it; both go at the end.
#include "browse/recordimage.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/jobwatcher.h"
#include "tests/browse/productioncontrols.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/support/heartbeat.h"
#include "tests/support/inifile.h"
#include "tools/demodb/demodatawriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int IdleSliceMs = 100;

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 longest(const QVector<qint64> &values)
{
    return *std::max_element(values.begin(), values.end());
}

// The longest stall and the time to the result of each repetition of an action.
struct Figures
{
    QVector<qint64> stalls;
    QVector<qint64> waits;

    void add(const Heartbeat &beat)
    {
        stalls << beat.longest();
        waits << beat.phaseMs();
    }
    void print(const char *action) const
    {
        std::printf("  %-26s %3d x: GUI stall longest %4lld ms, median %4lld ms; "
                    "result after median %5lld ms, longest %5lld ms\n",
                    action, int(stalls.size()), longest(stalls), median(stalls), median(waits),
                    longest(waits));
    }
};

bool failed(const char *what)
{
    std::printf("  FAILED: %s\n", what);
    return false;
}

void doubleClick(const ProductionControls &page, int row)
{
    const QPoint centre = page.view->visualRect(page.view->model()->index(row, 0)).center();
    QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(page.view->viewport(), Qt::LeftButton, {}, centre);
}

// The event loop with nothing to do: what the timer's own jitter adds.
void measureIdle(Heartbeat &beat)
{
    Figures idle;
    for (int slice = 0; slice < 20; ++slice) {
        beat.reset();
        Heartbeat::waitUntil([] { return false; }, IdleSliceMs);
        idle.add(beat);
    }
    idle.print("idle (reference)");
}

// Sets the period to yesterday, when the demo line produced all day.
void pickYesterday(zrReport &window)
{
    ModalAnswer answer;
    const QDate day = QDate::currentDate().addDays(-1);
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set1_History"),
              QDateTime(day, QTime(0, 0)));
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set2_History"),
              QDateTime(day, QTime(23, 59)));
}

bool measureQueries(Heartbeat &beat, const ProductionControls &page)
{
    Figures query;
    for (int run = 0; run < 3; ++run) {
        beat.reset();
        page.startQuery();
        if (!Heartbeat::waitUntil([&] { return page.resultShown(); }))
            return failed("the query showed no result");
        query.add(beat);
    }
    std::printf("  one day: %s records, page size %s\n", qPrintable(page.count->text()),
                qPrintable(page.pageSize->text()));
    query.print("production query");
    return true;
}

bool measurePageSteps(Heartbeat &beat, const ProductionControls &page)
{
    Figures steps;
    const auto step = [&](QPushButton *button) {
        const QString first = page.cell(0, 7);
        beat.reset();
        button->click();
        const bool shown = Heartbeat::waitUntil([&] { return page.cell(0, 7) != first; });
        steps.add(beat);
        return shown;
    };
    for (int i = 0; i < 30; ++i) {
        if (!step(page.next))
            return failed("a next page did not show (too few records for 31 pages?)");
    }
    for (int i = 0; i < 10; ++i) {
        if (!step(page.previous))
            return failed("a previous page did not show");
    }
    steps.print("page step");
    return true;
}

bool measureImageLookups(Heartbeat &beat, const ProductionControls &page)
{
    Figures images;
    JobWatcher watcher;
    for (int row = 0; row < 20; ++row) {
        const int ended = watcher.ended();
        beat.reset();
        doubleClick(page, row);
        if (!Heartbeat::waitUntil([&] { return watcher.ended() > ended; }))
            return failed("an image lookup did not end");
        images.add(beat);
        if (page.pictureSize().isEmpty())
            return failed("an image lookup showed no picture");
    }
    images.print("image lookup");
    return true;
}

bool measureWindow()
{
    zrReport window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return failed("the window was not shown");
    const ProductionControls page(window);
    pickYesterday(window);
    Heartbeat beat;
    std::printf(" the window's event loop, ticking every %d ms\n", Heartbeat::TickMs);
    measureIdle(beat);
    return measureQueries(beat, page) && measurePageSteps(beat, page)
        && measureImageLookups(beat, page);
}

QList<QByteArray> pictures(const QString &path, int count)
{
    QList<QByteArray> found;
    const QString name = QStringLiteral("pictures");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open()
            && query.exec(QStringLiteral("select pic from wftable where pic is not null limit %1")
                              .arg(count))) {
            while (query.next())
                found << query.value(0).toByteArray();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

// Nanoseconds `decode` takes for all `pictures`.
qint64 decodeNs(const QList<QByteArray> &pictures,
                const std::function<QImage(const QByteArray &)> &decode)
{
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &bytes : pictures)
        decode(bytes);
    return clock.nsecsElapsed();
}

// What decoding at the shown size saves against decoding in full and then
// shrinking, for the thumbnails of one page.
void measureThumbnails(const QString &path)
{
    const QList<QByteArray> found = pictures(path, 50);
    if (found.isEmpty()) {
        failed("no pictures to decode");
        return;
    }
    const QSize thumbnail(50, 50);
    const qint64 fullNs = decodeNs(found, [&](const QByteArray &bytes) {
        return QImage::fromData(bytes).scaled(thumbnail);
    });
    const qint64 scaledNs = decodeNs(
        found, [&](const QByteArray &bytes) { return RecordImage(bytes).read(thumbnail); });
    const QSize size = RecordImage(found.first()).size();
    std::printf(" %d thumbnails of %dx%d JPEGs: decoded at 50x50 %.2f ms each, "
                "full decode then shrink %.2f ms each (reference)\n",
                int(found.size()), size.width(), size.height(), scaledNs / 1e6 / found.size(),
                fullNs / 1e6 / found.size());
}

DemoOptions demoOptions(const QStringList &arguments, const QString &folder)
{
    DemoOptions options;
    options.folder = folder;
    options.records = arguments.value(1, QStringLiteral("200000")).toInt();
    options.days = qMax(1, arguments.value(2, QStringLiteral("30")).toInt());
    options.force = true;
    options.end = QDateTime::currentDateTime();
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads rimscan.ini from the working directory.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    QStringList arguments = app.arguments();
    const BenchFolder base(arguments);
    const QTemporaryDir scratch(base.scratchTemplate(QStringLiteral("bench_heartbeat")));
    const DemoOptions options = demoOptions(arguments, scratch.path());
    std::printf("%d demo production records over %d days\n", options.records, options.days);
    DemoDataWriter writer(options);
    QElapsedTimer clock;
    clock.start();
    if (!writer.write()) {
        std::printf(" the demo database could not be written: %s\n",
                    qPrintable(writer.errorString()));
        return 1;
    }
    const IniFile settings("[General]\ndatabase=" + writer.detectionPath().toUtf8()
                           + "\nmodels=" + writer.modelPath().toUtf8() + "\n");
    std::printf(" written in %.1f s\n", clock.elapsed() / 1000.0);
    std::fflush(stdout);
    const bool measured = measureWindow();
    measureThumbnails(writer.detectionPath());
    std::fflush(stdout);
    return measured ? 0 : 1;
}
