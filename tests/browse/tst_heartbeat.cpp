// Benchmark: the GUI thread stays free while the production page queries a
// large database, steps through its pages and looks up record images.
//
// Runs only when RIMSCAN_HEARTBEAT_DB names a folder holding wheelhubwf.db
// and pattern/modelTemplate.db, for example one written by
//     rimscan-demo-db -n 1000000 -d 30 FOLDER
// The databases are linked beside the test executable for the run.
#include "browse/recordimage.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/jobwatcher.h"
#include "tests/browse/productioncontrols.h"

#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Also the resolution of the measurement: an idle event loop still leaves gaps of about this
// length, so a reported stall of 5 ms means no stall.
const int HeartbeatMs = 5;
const qint64 AllowedStallMs = 100;

// Ticks on the GUI thread and keeps the longest gap between two ticks: the
// longest time its event loop was kept from running.
class Heartbeat : public QObject
{
public:
    // The clock starts before the timer, so the first tick already has a valid time to measure
    // from. Ticks arrive only while the event loop runs, which QTest's waiting functions see to.
    Heartbeat()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
        // A coarse timer may shift its ticks to save wakeups; here that would show up as a stall.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_clock.start();
        m_timer.start(HeartbeatMs);
    }

    // Starts a new measurement; the gap still open counts towards it.
    void reset()
    {
        // m_last stays as it is: with the last tick at 1000 ms, a reset at 1003 and the next tick
        // at 1040, the gap recorded is 40 ms, not 37.
        m_longest = 0;
        m_phase.start();
    }
    // Counts the gap still open, as code that blocks the loop lets no tick through: with the last
    // tick at 200 ms and a call at 350, the answer is at least 150 even if no later tick has come.
    qint64 longest() const { return qMax(m_longest, m_clock.elapsed() - m_last); }
    qint64 phaseMs() const { return m_phase.elapsed(); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_phase;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// One entry per measured action in each list, in the order they ran.
struct Figures
{
    QVector<qint64> stalls;
    QVector<qint64> waits;

    // To be called as soon as the awaited result is there, since both readings go on growing.
    void add(const Heartbeat &beat)
    {
        stalls << beat.longest();
        waits << beat.phaseMs();
    }
    // Needs at least one entry, as does text(): there is no maximum or median of an empty list.
    qint64 longestStall() const { return *std::max_element(stalls.begin(), stalls.end()); }
    QString text() const
    {
        QVector<qint64> sorted = waits;
        std::sort(sorted.begin(), sorted.end());
        // With an even number of waits the median is the upper of the middle two: of 40 sorted
        // waits, the one at index 20.
        return QStringLiteral("%1 x: longest GUI stall %2 ms; result after median %3 ms, "
                              "longest %4 ms")
            .arg(waits.size()).arg(longestStall()).arg(sorted.at(sorted.size() / 2))
            .arg(sorted.last());
    }
};

QString appFile(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

void doubleClick(const ProductionControls &page, int row)
{
    // visualRect() answers in viewport coordinates, so the events go to the viewport and not to
    // the view.
    const QPoint centre = page.view->visualRect(page.view->model()->index(row, 0)).center();
    QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(page.view->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class tst_Heartbeat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void decodeAtShownSize();
    void guiStaysFree();

private:
    QString m_source;
};

void tst_Heartbeat::initTestCase()
{
    m_source = qEnvironmentVariable("RIMSCAN_HEARTBEAT_DB");
    if (m_source.isEmpty())
        QSKIP("set RIMSCAN_HEARTBEAT_DB to a folder with a large demo database");
    // Clears links left by a run that was cut short; QFile::link() fails when the name is already
    // taken.
    cleanupTestCase();
    QVERIFY(QDir().mkpath(appFile("pattern")));
    QVERIFY(QFile::link(QDir(m_source).absoluteFilePath("wheelhubwf.db"), appFile("wheelhubwf.db")));
    QVERIFY(QFile::link(QDir(m_source).absoluteFilePath("pattern/modelTemplate.db"),
                        appFile("pattern/modelTemplate.db")));
}

void tst_Heartbeat::cleanupTestCase()
{
    QFile::remove(appFile("wheelhubwf.db"));
    QFile::remove(appFile("pattern/modelTemplate.db"));
    // rmdir() removes only an empty folder, so one that holds anything else stays.
    QDir().rmdir(appFile("pattern"));
}

// What decoding at the shown size saves against decoding in full and then
// shrinking, for the thumbnails of one page.
void tst_Heartbeat::decodeAtShownSize()
{
    QList<QByteArray> pictures;
    {
        // The block ends the query and the connection object before removeDatabase(), which must
        // not find the connection in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "pictures");
        db.setDatabaseName(appFile("wheelhubwf.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec("select pic from wftable where pic is not null limit 50"),
                 qPrintable(query.lastError().text()));
        while (query.next())
            pictures << query.value(0).toByteArray();
    }
    QSqlDatabase::removeDatabase("pictures");
    QVERIFY(!pictures.isEmpty());

    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &bytes : qAsConst(pictures)) {
        const QPixmap full = QPixmap::fromImage(QImage::fromData(bytes));
        QVERIFY(!full.scaled(50, 50).isNull());
    }
    const qint64 fullNs = clock.nsecsElapsed();
    clock.restart();
    for (const QByteArray &bytes : qAsConst(pictures))
        QVERIFY(!RecordImage(bytes).read(QSize(50, 50)).isNull());
    const qint64 scaledNs = clock.nsecsElapsed();
    const QSize size = RecordImage(pictures.first()).size();
    // Nanoseconds over 1e6 are milliseconds: 400,000,000 ns for 50 pictures print as 8.00 ms each.
    // The size printed is the first picture's.
    qInfo("%d thumbnails of %dx%d JPEGs: full decode then shrink %.2f ms each, "
          "decoded at 50x50 %.2f ms each",
          int(pictures.size()), size.width(), size.height(),
          fullNs / 1e6 / pictures.size(), scaledNs / 1e6 / pictures.size());
}

void tst_Heartbeat::guiStaysFree()
{
    zrReport window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ProductionControls page(window);
    ModalAnswer answer;
    const QDate day = QDate::currentDate().addDays(-1);
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set1_History"),
              QDateTime(day, QTime(0, 0)));
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set2_History"),
              QDateTime(day, QTime(23, 59)));

    Heartbeat beat;
    Figures query;
    for (int run = 0; run < 3; ++run) {
        beat.reset();
        QVERIFY(page.runQuery(60000));
        query.add(beat);
    }
    const int records = page.count->text().toInt();
    // On a small result the stall limits would prove little; text that is no number reads as 0 and
    // fails here too.
    QVERIFY2(records > 1000, qPrintable(page.count->text()));
    qInfo("one day, %d of the database's records, page size %s", records,
          qPrintable(page.pageSize->text()));
    qInfo("production query %s", qPrintable(query.text()));

    Figures steps;
    // Column 7 of the first row tells one page from another. The reset comes before the click
    // because click() runs its slots at once, and their time belongs to the stall.
    const auto step = [&](QPushButton *button) {
        const QString first = page.cell(0, 7);
        beat.reset();
        button->click();
        const bool shown = QTest::qWaitFor([&] { return page.cell(0, 7) != first; }, 60000);
        steps.add(beat);
        return shown;
    };
    for (int i = 0; i < 30; ++i)
        QVERIFY(step(page.next));
    for (int i = 0; i < 10; ++i)
        QVERIFY(step(page.previous));
    qInfo("page step %s", qPrintable(steps.text()));

    Figures images;
    JobWatcher watcher;
    for (int row = 0; row < 20; ++row) {
        // Read before the double-click, so that a lookup ending quickly is still seen as a new
        // one.
        const int ended = watcher.ended();
        beat.reset();
        doubleClick(page, row);
        QVERIFY(QTest::qWaitFor([&] { return watcher.ended() > ended; }, 60000));
        images.add(beat);
        QCOMPARE(page.pictureSize().width(), 150);
    }
    qInfo("image lookup %s", qPrintable(images.text()));

    // Checked only after all three figures are printed, so a run over the limit still reports
    // every measurement.
    QVERIFY(query.longestStall() < AllowedStallMs);
    QVERIFY(steps.longestStall() < AllowedStallMs);
    QVERIFY(images.longestStall() < AllowedStallMs);
}

QTEST_MAIN(tst_Heartbeat)
#include "tst_heartbeat.moc"
