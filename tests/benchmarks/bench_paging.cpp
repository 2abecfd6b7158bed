// Measures the production page on a large demo database beside the same
// statements run in process through the SQLite C API: a day's query, and the
// page steps Next and Previous at page 1 and at page 20,000, each with the
// time to its result, the statements' time, the decoding of the page's
// thumbnails and the GUI thread's longest stall. Also the start-up to a usable window,
// beside the same on an empty database, the idle event loop, image lookups,
// and up to 100 steps onto pages not shown before. Each action is done once
// before it is measured. First, the statements of a jump to the last page,
// to a page in the middle (found in the count's time slices, and walking
// the result without them) and to a moment beside the page read by its
// offset, through SQLite's C API in process.
//
// Usage: bench_paging [--folder PATH] [--no-images | --camera-pictures] [records ...]
//        (default: 1000000; camera pictures are 1024 x 768 grey JPEGs of 44 KB)
// Each database holds its records over 90 days up to 2026-12-01 00:00. The
// demo database writer makes it once in PATH/rimscan-bench-paging (default
// /var/tmp), where the next run finds it again (a million records with
// images take 7.5 GB).
//
// A step's time runs from the click to the table's reset with the new page,
// both taken on the GUI thread; the benchmark waits for that signal itself,
// never for a polling interval.
//
// The viewer keeps the thumbnails it decoded: Next and Previous between two
// pages show pages shown before; the steps onto new pages are the walk of
// up to 100 steps.
#include "browse/productionrows.h"
#include "browse/recordimage.h"
#include "browse/resultpages.h"
#include "browse/timeposition.h"
#include "db/detectdatadb.h"
#include "db/periodslices.h"
#include "db/timetext.h"
#include "jobs/jobrunner.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/productioncontrols.h"
#include "tests/benchmarks/benchfolder.h"
#include "tests/benchmarks/sqlitereference.h"
#include "tests/support/directjob.h"
#include "tests/support/heartbeat.h"
#include "tools/demodb/demodatawriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int PageSize = 50;
constexpr int DeepPage = 20000;
constexpr int Days = 90;
constexpr int Repeats = 7;
// Each action runs once before it is measured: the first time loads the
// window's code and data for it, from the disk on a machine short of memory.
constexpr int WarmUp = -1;
// The in-process reference's runs: a page's statement takes a tenth of a
// millisecond, so its median of this many holds still.
constexpr int ReferenceRuns = 61;
constexpr int IdleSliceMs = 100;
const QDateTime DemoEnd(QDate(2026, 12, 1), QTime(0, 0));
const QString Settings = QStringLiteral("rimscan.ini");

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

bool failed(const char *what)
{
    std::printf("  FAILED: %s\n", what);
    std::fflush(stdout);
    return false;
}

// The benchmark's own connection to the demo database, apart from the
// window's, the statement builder the window uses, and the in-process
// reference that runs the window's statements.
class Reader
{
public:
    explicit Reader(const QString &path)
        : m_path(path)
        , m_builder(QStringLiteral("bench-paging-statements"), QStringLiteral("QSQLITE"))
        , m_reference(path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(path);
        db.open();
    }
    ~Reader() { QSqlDatabase::removeDatabase(Connection); }

    // The statement the window builds from a query-condition map.
    BoundStatement statement(const QVariantMap &condition) const
    {
        return {m_builder.buildQuerySql(condition), {}};
    }
    QSqlQuery rows(const BoundStatement &statement) const
    {
        QSqlQuery query(QSqlDatabase::database(Connection));
        query.setForwardOnly(true);
        query.prepare(statement.text);
        for (const QVariant &value : statement.values)
            query.addBindValue(value);
        if (!query.exec())
            failed("a statement of the benchmark failed");
        return query;
    }
    // Milliseconds the statements take in process: the median of many runs.
    double referenceMs(const QVector<BoundStatement> &statements)
    {
        return m_reference.medianMs(statements, ReferenceRuns);
    }

private:
    static inline const QString Connection = QStringLiteral("bench-paging");
    QString m_path;
    // Builds statements only; it never opens a file.
    DetectDataDB m_builder;
    SqliteReference m_reference;
};

enum class Pictures { Drawn, Camera, None };

QString folderSuffix(Pictures pictures)
{
    switch (pictures) {
    case Pictures::Drawn:
        return QString();
    case Pictures::Camera:
        return QStringLiteral("-camera-pictures");
    case Pictures::None:
        break;
    }
    return QStringLiteral("-no-images");
}

const char *picturesText(Pictures pictures)
{
    switch (pictures) {
    case Pictures::Drawn:
        return "with images";
    case Pictures::Camera:
        return "with camera pictures (1024 x 768 grey JPEG)";
    case Pictures::None:
        break;
    }
    return "without images";
}

// The folder of the demo database of `records`, written on first use. It is
// written beside and renamed when complete, so an interrupted run leaves no
// half-written database to be found again.
QString demoFolder(const BenchFolder &base, int records, Pictures pictures)
{
    const QString folder = QDir(base.filePath(QStringLiteral("rimscan-bench-paging"))).filePath(
        QStringLiteral("%1-records-%2-days%3").arg(records).arg(Days).arg(folderSuffix(pictures)));
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("wheelhubwf.db"))))
        return folder;
    const QString partial = folder + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    DemoOptions options;
    options.folder = partial;
    options.records = records;
    options.days = Days;
    options.images = pictures != Pictures::None;
    options.cameraPictures = pictures == Pictures::Camera;
    options.force = true;
    options.end = DemoEnd;
    std::printf(" writing the demo database into %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    DemoDataWriter writer(options);
    if (!writer.write()) {
        std::printf("  %s\n", qPrintable(writer.errorString()));
        return QString();
    }
    return QDir().rename(partial, folder) ? folder : QString();
}

// Points the window at the databases in `folder` through its settings file
// in the working directory.
void useDatabases(const QString &folder)
{
    QSettings settings(Settings, QSettings::IniFormat);
    settings.clear();
    settings.setValue(QStringLiteral("database"), QDir(folder).filePath(QStringLiteral("wheelhubwf.db")));
    settings.setValue(QStringLiteral("models"),
                      QDir(folder).filePath(QStringLiteral("pattern/modelTemplate.db")));
}

// What the viewer does for one page besides its statements: decoding each
// thumbnail at its shown size and the last row's picture, in milliseconds.
double decodeMs(const Reader &db, const BoundStatement &pageStatement)
{
    QList<QByteArray> pictures;
    QSqlQuery rows = db.rows(pageStatement);
    while (rows.next())
        pictures << rows.value(QStringLiteral("pic")).toByteArray();
    QVector<double> runs;
    for (int run = 0; run < Repeats; ++run) {
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &bytes : qAsConst(pictures))
            RecordImage(bytes).readLetterboxed(ProductionRows::ThumbnailSize);
        if (!pictures.isEmpty())
            RecordImage(pictures.first()).readToFit(ProductionRows::PictureSize);
        runs << clock.nsecsElapsed() / 1e6;
    }
    return median(runs);
}

// Serves the event loop for two ticks of `beat`: the reference's and the
// decoding's figures are taken on this thread, and the gap they leave is the
// benchmark's, not the window's.
void resume(Heartbeat &beat)
{
    Heartbeat::waitUntil([] { return false; }, 2 * Heartbeat::TickMs);
    beat.reset();
}

// One action of the operator, repeated: the time to its result and the
// longest stall of the GUI thread meanwhile.
struct Figures
{
    QVector<double> waits;
    QVector<double> stalls;

    void add(double waitMs, const Heartbeat &beat)
    {
        waits << waitMs;
        stalls << double(beat.longest());
    }
    double longestStall() const { return *std::max_element(stalls.begin(), stalls.end()); }
    // The longest stall and the median of each repeat's longest.
    QString stallText() const
    {
        return QStringLiteral("%1 (%2)").arg(longestStall()).arg(median(stalls));
    }
};

void printHeader()
{
    std::printf("  %-34s %9s %9s %8s %7s  %s\n", "", "viewer", "C API", "decode", "ratio",
                "GUI stall ms");
    std::printf("  %-34s %9s %9s %8s %7s  %s\n", "action (median of repeats)", "ms", "ms", "ms",
                "", "longest (median)");
}

// The ratio is the viewer's time to the statements in process with the
// decoding.
void printRow(const QString &action, const Figures &figures, double reference, double decode)
{
    const double viewer = median(figures.waits);
    std::printf("  %-34s %9.2f %9.2f %8.2f %6.2fx  %s\n", qPrintable(action), viewer, reference,
                decode, viewer / qMax(reference + decode, 0.01), qPrintable(figures.stallText()));
    std::fflush(stdout);
}

// The production page of a window on the demo database, with a clock on the
// moments its table shows a new page.
class PageUnderTest
{
public:
    explicit PageUnderTest(zrReport &window)
        : controls(window)
    {
        QObject::connect(controls.view->model(), &QAbstractItemModel::modelReset,
                         controls.view, [this] { m_shownNs = m_clock.nsecsElapsed(); });
        m_clock.start();
    }

    // Presses `button` and waits for the page it brings; its milliseconds,
    // or -1 when none came. The window first paints what it still has to
    // (the page before), as it has before an operator can click again: that
    // paint belongs to the page before, not to this one's time.
    double press(QPushButton *button)
    {
        QCoreApplication::sendPostedEvents();
        // Waits for the table's own signal: the next click follows the page
        // at once, as it does for an operator holding the key.
        QSignalSpy shown(controls.view->model(), &QAbstractItemModel::modelReset);
        const qint64 pressed = m_clock.nsecsElapsed();
        button->click();
        if (shown.isEmpty() && !shown.wait(Heartbeat::ResultTimeoutMs))
            return -1;
        return (m_shownNs - pressed) / 1e6;
    }

    // Sets the period, from the start of the day of `first` to the minute
    // of `last` (seconds 59).
    void pickPeriod(zrReport &window, const QDate &first, const QDateTime &last) const
    {
        ModalAnswer answer;
        pickBound(answer, window.findChild<QPushButton *>("pushButton_Set1_History"),
                  QDateTime(first, QTime(0, 0)));
        pickBound(answer, window.findChild<QPushButton *>("pushButton_Set2_History"), last);
    }

    // The selection of the period and model shown.
    RecordSelection condition() const
    {
        return RecordSelection::production(
            Period(QDateTime::fromString(controls.start->text(), TimeText::format()),
                   QDateTime::fromString(controls.end->text(), TimeText::format())));
    }

    // The number of the page shown, from the indicator "第N页 共M页".
    int page() const
    {
        static const QRegularExpression number(QStringLiteral("(\\d+)"));
        return number.match(controls.indicator->text()).captured(1).toInt();
    }

    ProductionControls controls;

private:
    QElapsedTimer m_clock;
    qint64 m_shownNs = 0;
};

// Milliseconds from the window's construction until it is shown and exposed,
// on the databases in `folder`.
double startUpMs(const QString &folder)
{
    useDatabases(folder);
    QElapsedTimer clock;
    clock.start();
    zrReport window;
    window.show();
    if (!Heartbeat::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

void measureStartUp(const QString &folder)
{
    QTemporaryDir empty;
    QVector<double> demo;
    QVector<double> reference;
    for (int run = 0; run < 3; ++run) {
        demo << startUpMs(folder);
        reference << startUpMs(empty.path());
    }
    useDatabases(folder);
    std::printf("  start-up to a usable window %.1f ms, on an empty database %.1f ms "
                "(goal 500 ms)\n",
                median(demo), median(reference));
}

void measureIdle(Heartbeat &beat)
{
    qint64 longest = 0;
    for (int slice = 0; slice < 20; ++slice) {
        beat.reset();
        Heartbeat::waitUntil([] { return false; }, IdleSliceMs);
        longest = qMax(longest, beat.longest());
    }
    std::printf("  the event loop ticks every %d ms; idle, its longest gap is %lld ms\n",
                Heartbeat::TickMs, longest);
}

// The statements of the query of the period shown: the count (the viewer
// counts in slices of the period; the reference in one statement) and the
// first page.
QVector<BoundStatement> queryStatements(const RecordSelection &condition)
{
    const BoundStatement counting{QStringLiteral("select count(*) from %1 where %2")
                                      .arg(condition.table(), condition.condition()),
                                  condition.boundValues()};
    return {counting, ResultPages(condition).pageStatement(0, PageSize)};
}

bool measureQuery(PageUnderTest &page, Heartbeat &beat, Reader &db, const QString &what)
{
    resume(beat);
    Figures query;
    for (int run = WarmUp; run < Repeats; ++run) {
        beat.reset();
        page.controls.title->clear();
        const double ms = page.press(page.controls.query);
        if (ms < 0 || !page.controls.resultShown())
            return failed("the query showed no result");
        if (run >= 0)
            query.add(ms, beat);
    }
    const QVector<BoundStatement> statements = queryStatements(page.condition());
    printRow(QStringLiteral("%1 (%2 records)").arg(what, page.controls.count->text()), query,
             db.referenceMs(statements), decodeMs(db, statements.last()));
    return true;
}

// The statement of the step from the page at `offset` to the one at `to`,
// as the viewer makes it.
BoundStatement stepStatement(const Reader &db, const RecordSelection &condition, int offset,
                             int to)
{
    ResultPages pages(condition);
    QSqlQuery shown = db.rows(pages.pageStatement(offset, PageSize));
    pages.pageShown(offset, ProductionRows::read(shown));
    return pages.pageStatement(to, PageSize);
}

// Next from the page shown and Previous back to it, each `Repeats` times,
// printed as the steps from and to `page`.
bool measureSteps(PageUnderTest &page, Heartbeat &beat, Reader &db)
{
    resume(beat);
    const int from = page.page();
    Figures next;
    Figures previous;
    for (int run = WarmUp; run < Repeats; ++run) {
        beat.reset();
        const double forward = page.press(page.controls.next);
        if (run >= 0)
            next.add(forward, beat);
        beat.reset();
        const double back = page.press(page.controls.previous);
        if (run >= 0)
            previous.add(back, beat);
        if (forward < 0 || back < 0 || page.page() != from)
            return failed("a page step showed no page");
    }
    const RecordSelection condition = page.condition();
    const int offset = (from - 1) * PageSize;
    const BoundStatement forward = stepStatement(db, condition, offset, offset + PageSize);
    const BoundStatement back = stepStatement(db, condition, offset + PageSize, offset);
    printRow(QStringLiteral("next, page %1 to %2").arg(from).arg(from + 1), next,
             db.referenceMs({forward}), decodeMs(db, forward));
    printRow(QStringLiteral("previous, page %1 to %2").arg(from + 1).arg(from), previous,
             db.referenceMs({back}), decodeMs(db, back));
    return true;
}

// Steps on until the page shown is `target`; each step's longest stall and
// time go into `figures`.
bool walkTo(PageUnderTest &page, Heartbeat &beat, int target, Figures &figures)
{
    while (page.page() < target) {
        beat.reset();
        const double ms = page.press(page.controls.next);
        if (ms < 0)
            return failed("a page step showed no page");
        figures.add(ms, beat);
    }
    return true;
}

// Up to 100 steps Next onto pages not shown before (fewer when the last page
// comes first), beside the statements and the decoding of the first, a
// whole page.
bool measureNewPages(PageUnderTest &page, Heartbeat &beat, Reader &db)
{
    resume(beat);
    const int pages = (page.controls.count->text().toInt() + PageSize - 1) / PageSize;
    const int from = page.page();
    const int steps = qMin(100, pages - from);
    if (steps < 1)
        return true;
    Figures figures;
    if (!walkTo(page, beat, from + steps, figures))
        return false;
    const int offset = (from - 1) * PageSize;
    const BoundStatement first = stepStatement(db, page.condition(), offset, offset + PageSize);
    printRow(QStringLiteral("next onto new pages (%1 steps)").arg(steps), figures,
             db.referenceMs({first}), decodeMs(db, first));
    return true;
}

void doubleClick(const ProductionControls &page, int row)
{
    const QPoint centre = page.view->visualRect(page.view->model()->index(row, 0)).center();
    QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(page.view->viewport(), Qt::LeftButton, {}, centre);
}

// Double-clicks `row` and waits for the first job of `jobs` to end, its
// result handled: the milliseconds from the click to that signal, or -1
// when none ended within the heartbeat's result timeout.
double lookUp(const ProductionControls &page, int row, JobRunner *jobs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 endedNs = -1;
    const QMetaObject::Connection ended = QObject::connect(jobs, &JobRunner::jobEnded, &loop, [&] {
        if (endedNs < 0)
            endedNs = clock.nsecsElapsed();
        loop.quit();
    });
    QTimer::singleShot(Heartbeat::ResultTimeoutMs, &loop, &QEventLoop::quit);
    clock.start();
    doubleClick(page, row);
    if (endedNs < 0)
        loop.exec();
    QObject::disconnect(ended);
    return endedNs < 0 ? -1 : endedNs / 1e6;
}

bool measureImageLookups(PageUnderTest &page, Heartbeat &beat, Reader &db, JobRunner *jobs)
{
    resume(beat);
    Figures lookups;
    for (int row = WarmUp; row < 20; ++row) {
        beat.reset();
        const double ms = lookUp(page.controls, qMax(row, 0), jobs);
        if (ms < 0)
            return failed("an image lookup did not end");
        if (row >= 0)
            lookups.add(ms, beat);
    }
    const BoundStatement statement = db.statement(
        {{QStringLiteral("uid"), page.controls.cell(0, 7)}, {QStringLiteral("Type"), 5}});
    QSqlQuery row = db.rows(statement);
    QElapsedTimer decode;
    decode.start();
    if (row.next())
        RecordImage(row.value(QStringLiteral("pic")).toByteArray()).readToFit(ProductionRows::PictureSize);
    printRow(QStringLiteral("image lookup (double-click)"), lookups,
             db.referenceMs({statement}), decode.nsecsElapsed() / 1e6);
    return true;
}

// A day's query, steps at page 1, image lookups and the steps onto new pages.
bool measureDay(zrReport &window, PageUnderTest &page, Heartbeat &beat, Reader &db)
{
    const QDate day = DemoEnd.date().addDays(-1);
    page.pickPeriod(window, day, QDateTime(day, QTime(23, 59)));
    return measureQuery(page, beat, db, QStringLiteral("query of a day"))
        && measureSteps(page, beat, db)
        && measureImageLookups(page, beat, db, window.findChild<JobRunner *>())
        && measureNewPages(page, beat, db);
}

// The query of all days, a walk to page 19,999 and the steps there.
bool measureDeep(zrReport &window, PageUnderTest &page, Heartbeat &beat, Reader &db)
{
    page.pickPeriod(window, DemoEnd.date().addDays(-Days - 1), DemoEnd);
    if (!measureQuery(page, beat, db, QStringLiteral("query of %1 days").arg(Days)))
        return false;
    if (page.controls.count->text().toInt() < DeepPage * PageSize) {
        std::printf("  fewer than %d pages: no deep page steps\n", DeepPage);
        return true;
    }
    resume(beat);
    Figures walk;
    QElapsedTimer clock;
    clock.start();
    if (!walkTo(page, beat, DeepPage - 1, walk))
        return false;
    std::printf("  walked to page %d in %.1f s: median step %.2f ms, GUI stall %s ms\n",
                DeepPage - 1, clock.elapsed() / 1000.0, median(walk.waits),
                qPrintable(walk.stallText()));
    return measureSteps(page, beat, db);
}

// The page a statement of the viewer reads, beside the same page read by its
// offset, both through SQLite's C API in process on the whole 90 days.
void printJump(SqliteReference &inProcess, const QString &action, const BoundStatement &viewer,
               const BoundStatement &offset)
{
    const double ms = inProcess.medianMs({viewer}, Repeats);
    const double reference = inProcess.medianMs({offset}, Repeats);
    std::printf("  %-34s %9.2f %9.2f %6.2fx\n", qPrintable(action), ms, reference,
                ms / qMax(reference, 0.01));
    std::fflush(stdout);
}

// Jumps to the last page, a page in the middle and the position of a moment,
// beside the page step at page 1: the statements the viewer runs for them
// and the plain statements with an offset, in process.
void measureJumps(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("wheelhubwf.db"));
    const RecordSelection all =
        RecordSelection::production(Period(DemoEnd.addDays(-Days), DemoEnd));
    // The viewer's count of its result keeps the time slices it counted.
    DetectDataDB counter(path, QStringLiteral("QSQLITE"));
    counter.openDataBase();
    QSqlError error;
    SliceTable slices;
    const int records = PeriodSlices::countRecords(counter, all, error, {}, &slices);
    ResultPages pages(all);
    pages.setCounted(all, records, slices);
    ResultPages walked(all);
    walked.setCounted(all, records);
    const auto byOffset = [&](int offset) {
        return BoundStatement{QStringLiteral("select *, %1 from wftable where %2 order by time, uid "
                                             "limit ? offset ?")
                                  .arg(RecordKey::storedTimeColumn(), all.condition()),
                              all.boundValues() << PageSize << offset};
    };
    const int last = (records - 1) / PageSize * PageSize;
    const int middle = records / 2 / PageSize * PageSize;
    std::printf("\n  jumps in %d records (in process)   %9s %9s %7s\n", records, "viewer",
                "offset", "ratio");
    SqliteReference inProcess(path);
    printJump(inProcess, QStringLiteral("page 1"), pages.pageStatement(0, PageSize), byOffset(0));
    printJump(inProcess, QStringLiteral("last page"), pages.pageStatement(last, PageSize),
              byOffset(last));
    printJump(inProcess, QStringLiteral("page in the middle"), pages.pageStatement(middle, PageSize),
              byOffset(middle));
    printJump(inProcess, QStringLiteral("page past the middle"),
              pages.pageStatement(middle + 10 * PageSize, PageSize),
              byOffset(middle + 10 * PageSize));
    printJump(inProcess, QStringLiteral("page in the middle, no slices"),
              walked.pageStatement(middle, PageSize), byOffset(middle));
    printJump(inProcess, QStringLiteral("page past the middle, no slices"),
              walked.pageStatement(middle + 10 * PageSize, PageSize),
              byOffset(middle + 10 * PageSize));
    // The position of a moment is the count of the records before it.
    const QDateTime moment = DemoEnd.addDays(-Days / 2);
    const RecordSelection before =
        RecordSelection::production(Period(DemoEnd.addDays(-Days), moment));
    const double position = inProcess.medianMs(
        {{QStringLiteral("select count(*) from wftable where %1").arg(before.condition()),
          before.boundValues()}},
        Repeats);
    std::printf("  %-34s %9.2f  (one statement; the viewer counts it in slices)\n",
                "records before a moment", position);
    DirectJob job(&counter);
    const auto goToTime = [&](const SliceTable &table) {
        QVector<double> ms;
        for (int run = WarmUp; run < Repeats; ++run) {
            TimePosition find(all, std::nullopt, ResultPages::Order::OldestFirst, records, moment,
                              table);
            QElapsedTimer clock;
            clock.start();
            job.run(find);
            if (run >= 0)
                ms << clock.nsecsElapsed() / 1e6;
        }
        return median(ms);
    };
    std::printf("  %-34s %9.2f %9.2f  (the viewer's job: with the count's slices, without)\n",
                "go to a time", goToTime(slices), goToTime({}));
}

bool measureDatabase(const QString &folder)
{
    measureJumps(folder);
    measureStartUp(folder);
    Reader db(QDir(folder).filePath(QStringLiteral("wheelhubwf.db")));
    zrReport window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return failed("the window was not shown");
    PageUnderTest page(window);
    page.controls.pageSize->setText(QString::number(PageSize));
    Heartbeat beat;
    measureIdle(beat);
    printHeader();
    return measureDay(window, page, beat, db) && measureDeep(window, page, beat, db);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads rimscan.ini from the working directory.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QStringList sizes = app.arguments().mid(1);
    const BenchFolder folder(sizes);
    const Pictures pictures = sizes.removeAll(QStringLiteral("--no-images")) ? Pictures::None
                              : sizes.removeAll(QStringLiteral("--camera-pictures"))
                                  ? Pictures::Camera
                                  : Pictures::Drawn;
    if (sizes.isEmpty())
        sizes << QStringLiteral("1000000");

    bool measured = true;
    for (const QString &size : qAsConst(sizes)) {
        const int records = size.toInt();
        std::printf("%d demo production records over %d days, %s, pages of %d\n", records, Days,
                    picturesText(pictures), PageSize);
        const QString databases = demoFolder(folder, records, pictures);
        measured = !databases.isEmpty() && measureDatabase(databases) && measured;
    }
    QFile::remove(Settings);
    return measured ? 0 : 1;
}
