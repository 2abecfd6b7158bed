/*
 * Checks when shift reports fall due, from the outside and directly. Most tests write settings
 * into a temporary folder, start the viewer there with --due-reports and a clock passed in its
 * environment, and compare the file names it prints with the shifts that had ended by that clock.
 * Several runs inside one test share the folder, so the later ones depend on what the earlier ones
 * already wrote. init() builds a new database and folder for every data row, which keeps rows
 * independent. spansEnded() needs no process and calls the calculation itself.
 */
#include "app/duereports.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/viewerprocess.h"
#include "tests/support/xlsxcontent.h"

#include <QtTest>

#include <optional>

namespace {

// Used both as the folder init() creates and as the relative value of reportFolder= in the
// settings; the two must agree or the runs find no folder.
const QString Reports = QStringLiteral("reports");

} // namespace

class tst_DueReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void acrossShiftEnds();
    void failedWriteIsTriedAgain_data();
    void failedWriteIsTriedAgain();
    void unusableFolder_data();
    void unusableFolder();
    void twoRunsAtOnce();
    void spansEnded_data();
    void spansEnded();

private:
    // Runs --due-reports at `now`: the file names it says it wrote, or
    // std::nullopt when it did not end with `exitCode`.
    std::optional<QStringList> runAt(const QString &now, int exitCode = 0);
    void writeSettings(const QByteArray &reportFolder) const;
    // Valid between init() and cleanup() only, as m_folder is null outside them.
    QString path(const QString &name) const { return m_folder->filePath(name); }
    static QStringList namesOf(const QString &output);

    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Standard error of the last run that ended with the expected exit code; runAt() leaves it
    // unchanged when it returns std::nullopt.
    QString m_strError;
};

void tst_DueReports::initTestCase()
{
    // A skip in initTestCase() skips the whole class, including the tests that open no workbook.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed (scripts/install-deps.sh installs it)");
}

void tst_DueReports::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->writeModels({QStringLiteral("A")}));
    // The two shifts meet at 08:00 and 20:00 and cover the whole day, so one span ends every
    // twelve hours. The night shift starts later than it ends, which makes it end on the next day.
    m_fixture->addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    m_fixture->addShift(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("08:00:00"));
    // One record falls in each shift of 2024-05-06, so a count of 1 per workbook shows that
    // neither shift takes in the other's record.
    m_fixture->addRecord(FixtureDb::Record(QStringLiteral("2024-05-06 09:00:00"), QStringLiteral("A")));
    m_fixture->addRecord(FixtureDb::Record(QStringLiteral("2024-05-06 21:00:00"), QStringLiteral("A")));
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkdir(Reports));
    writeSettings(Reports.toUtf8());
}

void tst_DueReports::cleanup()
{
    m_folder.reset();
    m_fixture.reset();
}

void tst_DueReports::writeSettings(const QByteArray &reportFolder) const
{
    // A failing QVERIFY returns from this helper alone: the test is marked as failed, but its
    // caller goes on.
    QVERIFY(ExportedFile::write(path(QStringLiteral("rimscan.ini")),
                                "[General]\ndatabase=" + m_fixture->path().toUtf8() + "\nmodels="
                                    + m_fixture->modelPath().toUtf8()
                                    + "\nreportFolder=" + reportFolder + "\n"));
}

QStringList tst_DueReports::namesOf(const QString &output)
{
    QStringList names;
    // The path is everything after the first space, so spaces inside the path survive: "x /tmp/a
    // b/c.pdf" gives "/tmp/a b/c.pdf" and then "c.pdf". Skipping empty parts keeps the final line
    // break from adding an empty name.
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << QFileInfo(line.section(QLatin1Char(' '), 1)).fileName();
    return names;
}

std::optional<QStringList> tst_DueReports::runAt(const QString &now, int exitCode)
{
    ViewerProcess viewer(m_folder->path());
    viewer.setEnvironment(QString::fromLatin1(DueReports::ClockVariable), now);
    // The exit code is part of the expectation. std::nullopt never equals a list, so a comparison
    // with an empty QStringList still tells a run that wrote nothing from one that ended wrongly.
    if (!viewer.run({QStringLiteral("--due-reports")}) || viewer.exitCode() != exitCode) {
        qWarning("exit code %d: %s", viewer.exitCode(), qPrintable(viewer.standardError()));
        return std::nullopt;
    }
    m_strError = viewer.standardError();
    return namesOf(viewer.standardOutput());
}

// Each shift is written once it has ended, missed ones later, and a clock
// set back writes nothing again.
void tst_DueReports::acrossShiftEnds()
{
    // The first run has no earlier one to continue from. Day shifts of 04-29 to 05-05 and night
    // shifts of the same dates have ended, 7 + 7 = 14 spans with a PDF and a workbook each, 28
    // files. The day shift of 05-06 ends one second later and is not among them.
    const auto week = runAt(QStringLiteral("2024-05-06 19:59:59"));
    QVERIFY(week);
    // Seven days back: the spans that ended since 2024-04-29 19:59:59.
    QCOMPARE(week->size(), 2 * 14);
    QCOMPARE(week->first(), QStringLiteral("2024-04-29_早班.pdf"));
    QCOMPARE(week->last(), QStringLiteral("2024-05-05_夜班.xlsx"));

    // One second after the first run the day shift's end is reached, and an end on the clock's own
    // second already counts.
    QCOMPARE(runAt(QStringLiteral("2024-05-06 20:00:00")),
             QStringList({QStringLiteral("2024-05-06_早班.pdf"), QStringLiteral("2024-05-06_早班.xlsx")}));
    QCOMPARE(runAt(QStringLiteral("2024-05-06 20:04:59")), QStringList());
    // Set back by a few hours and by more than the week looked back.
    QCOMPARE(runAt(QStringLiteral("2024-05-06 12:00:00")), QStringList());
    QCOMPARE(runAt(QStringLiteral("2024-04-20 12:00:00")), QStringList());
    // Two ends have passed since the last report, 08:00 and 20:00. That only these four files
    // appear also shows that the runs with the clock set back did not move the starting point back
    // with them.
    QCOMPARE(runAt(QStringLiteral("2024-05-07 20:00:01")),
             QStringList({QStringLiteral("2024-05-06_夜班.pdf"), QStringLiteral("2024-05-06_夜班.xlsx"),
                          QStringLiteral("2024-05-07_早班.pdf"), QStringLiteral("2024-05-07_早班.xlsx")}));

    QVERIFY(ExportedFile::bytes(path(Reports + QStringLiteral("/2024-05-06_早班.pdf"))).startsWith("%PDF"));
    // Each shift counts its own records: 09:00 in the day shift, 21:00 in the night.
    for (const QString &shift : {QStringLiteral("早班"), QStringLiteral("夜班")}) {
        const XlsxContent book(path(Reports + QStringLiteral("/2024-05-06_%1.xlsx").arg(shift)));
        QCOMPARE(book.cell(0, QStringLiteral("B2")).value, QStringLiteral("A"));
        QCOMPARE(book.cell(0, QStringLiteral("C2")).value, QStringLiteral("1"));
    }
}

// A report that fails is told with the system's reason and tried again at
// the next run; the reports after it are written all the same.
void tst_DueReports::failedWriteIsTriedAgain_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QStringList>("written");   // by the run that fails

    const QStringList night{QStringLiteral("2024-05-06_夜班.pdf"), QStringLiteral("2024-05-06_夜班.xlsx")};
    // A shift's workbook is not written after its report failed.
    QTest::newRow("the report") << QStringLiteral("2024-05-06_早班.pdf") << night;
    QTest::newRow("the workbook") << QStringLiteral("2024-05-06_早班.xlsx")
                                  << QStringList{QStringLiteral("2024-05-06_早班.pdf")} + night;
}

void tst_DueReports::failedWriteIsTriedAgain()
{
    QFETCH(QString, blocked);
    QFETCH(QStringList, written);

    // Writes the past week first, so that the next run owes just the two shifts of 2024-05-06 and
    // the lists stay short.
    QVERIFY(runAt(QStringLiteral("2024-05-06 19:00:00")));
    // A folder in the file's place: no file can replace it.
    const QString blocking = path(Reports + QLatin1Char('/') + blocked);
    QVERIFY(QDir().mkdir(blocking));
    // Exit code 2 although the night shift was written: one failure decides the code of the whole
    // run.
    QCOMPARE(runAt(QStringLiteral("2024-05-07 09:00:00"), 2), written);
    // The file named, then a reason after it.
    const QRegularExpression told(QStringLiteral("无法写入文件 [^\\n]*%1：\\S")
                                      .arg(QRegularExpression::escape(blocked)));
    QVERIFY2(m_strError.contains(told), qPrintable(m_strError));

    QVERIFY(QDir().rmdir(blocking));
    // The same clock again yields both files of the day shift, even in the row where its PDF had
    // been written: a shift is repeated as a whole. The night shift is done and does not return.
    QCOMPARE(runAt(QStringLiteral("2024-05-07 09:00:00")),
             QStringList({QStringLiteral("2024-05-06_早班.pdf"), QStringLiteral("2024-05-06_早班.xlsx")}));
}

void tst_DueReports::unusableFolder_data()
{
    QTest::addColumn<QByteArray>("reportFolder");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << QByteArray("no-such-folder") << 2 << QStringLiteral("不存在");
    // The settings file itself serves as a path that exists but is no folder.
    QTest::newRow("a file") << QByteArray("rimscan.ini") << 2 << QStringLiteral("不是文件夹");
    QTest::newRow("not set") << QByteArray() << 1 << QStringLiteral("中没有 reportFolder=");
}

// The run fails with its reason and keeps no state, so the next run with a
// usable folder writes everything.
void tst_DueReports::unusableFolder()
{
    QFETCH(QByteArray, reportFolder);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    writeSettings(reportFolder);
    QCOMPARE(runAt(QStringLiteral("2024-05-06 20:00:00"), exitCode), QStringList());
    QVERIFY2(m_strError.contains(message), qPrintable(m_strError));
    writeSettings(Reports.toUtf8());
    // At 20:00:00 the week starts at 04-29 20:00:00, which leaves out the day shift ending on that
    // second and takes in the one of 05-06: again 14 spans.
    QCOMPARE(runAt(QStringLiteral("2024-05-06 20:00:00"))->size(), 2 * 14);
}

// One writes while the other waits, then finds nothing left to write.
void tst_DueReports::twoRunsAtOnce()
{
    ViewerProcess first(m_folder->path());
    ViewerProcess second(m_folder->path());
    for (ViewerProcess *viewer : {&first, &second})
        viewer->setEnvironment(QString::fromLatin1(DueReports::ClockVariable),
                               QStringLiteral("2024-05-06 20:00:00"));
    // Both processes are started before either is waited for; waiting in between would run them
    // one after the other and test nothing about overlap.
    first.start({QStringLiteral("--due-reports")});
    second.start({QStringLiteral("--due-reports")});
    QVERIFY(first.waitForFinished());
    QVERIFY(second.waitForFinished());
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    // Either run may do the writing, so the two outputs are judged together. A total of 28 rules
    // out both having written the full set, and sorting makes the order comparable with the
    // folder's listing.
    QStringList written = namesOf(first.standardOutput()) + namesOf(second.standardOutput());
    QCOMPARE(written.size(), 2 * 14);
    written.sort();
    written.removeDuplicates();
    QCOMPARE(written, QDir(path(Reports)).entryList(QDir::Files, QDir::Name));
}

void tst_DueReports::spansEnded_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("spans");   // "shift start-end"

    // A span belongs to the result when its end is later than `after` and not later than `now`:
    // 19:59:59 < 20:00:00 <= 20:00:00. In the next row the end equals `after` and is therefore
    // left out.
    QTest::newRow("on the end's second") << "2024-05-06 19:59:59" << "2024-05-06 20:00:00"
                                         << QStringList{"早班 2024-05-06 08:00:00-2024-05-06 20:00:00"};
    QTest::newRow("after the end") << "2024-05-06 20:00:00" << "2024-05-06 23:00:00" << QStringList();
    QTest::newRow("overnight, begun the day before")
        << "2024-05-07 07:00:00" << "2024-05-07 09:00:00"
        << QStringList{"夜班 2024-05-06 20:00:00-2024-05-07 08:00:00"};
    // `after` lies beyond `now`, so no end can fall between them and the result is empty.
    QTest::newRow("clock before the last end") << "2024-05-07 09:00:00" << "2024-05-06 09:00:00"
                                               << QStringList();
}

void tst_DueReports::spansEnded()
{
    QFETCH(QString, after);
    QFETCH(QString, now);
    QFETCH(QStringList, spans);

    ShiftMap shifts;
    shifts.insert(QStringLiteral("早班"), ShiftInfo{1, QStringLiteral("早班"), QTime(8, 0), 0, QTime(20, 0), 0});
    shifts.insert(QStringLiteral("夜班"), ShiftInfo{2, QStringLiteral("夜班"), QTime(20, 0), 0, QTime(8, 0), 0});
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QStringList found;
    for (const DueReports::Span &span : DueReports::spansEnded(
             shifts, QDateTime::fromString(after, format), QDateTime::fromString(now, format)))
        found << span.shift + QLatin1Char(' ') + span.start.toString(format) + QLatin1Char('-')
                + span.end.toString(format);
    QCOMPARE(found, spans);
}

// No widget is created in this process, so a QCoreApplication is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(tst_DueReports)
#include "tst_duereports.moc"
