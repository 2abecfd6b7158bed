/*
 * Runs the viewer as a separate process with --export command lines and checks its exit code, its
 * error text and the files it leaves. init() builds a fresh fixture database, model file and
 * temporary folder, and writes a settings file that points the viewer at them. The test functions
 * then start a ViewerProcess on that folder and read the result back through ExportedFile or
 * XlsxContent. They share the fixture's three records and two log entries, so a change there
 * shifts expected row counts, subgroups and messages in several tests.
 */
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/viewerprocess.h"
#include "tests/support/xlsxcontent.h"

#include <QtTest>

namespace {

using Record = FixtureDb::Record;

// The one day that the fixture's records and logs, the exported period and the filters on line
// prefixes all share. The expected texts spell the date out, so changing it here alone breaks
// them.
const QString Day = QStringLiteral("2024-05-06");

// Puts a time on the shared day: "07:00:00" becomes "2024-05-06 07:00:00". Only time and model are
// passed, so a record's measured values come from FixtureDb::Record.
Record record(const QString &timeOfDay, const QString &model)
{
    return Record(Day + QLatin1Char(' ') + timeOfDay, model);
}

// A complete command line of four option and value pairs, eight strings in this order.
// badInput_data() relies on --out being the last pair. Day serves as both ends of the period, and
// the expected titles show it read as 00:00:00 to 23:59:59.
QStringList exportArguments(const QString &target, const QString &out)
{
    return {QStringLiteral("--export"), target, QStringLiteral("--from"), Day,
            QStringLiteral("--to"), Day, QStringLiteral("--out"), out};
}

} // namespace

// Qt Test calls init() before and cleanup() after each data row as well as each plain test, so no
// run sees another's files or settings.
class tst_Headless : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data supplies the rows for the slot of the same name without it;
    // the two must be renamed together.
    void badInput_data();
    void badInput();
    void files_data();
    void files();
    void filters();
    void quality_data();
    void quality();
    void qualityBaseline();
    void brokenToleranceFile();

private:
    void writeSettings(const QByteArray &database) const;
    // Usable only between init() and cleanup(), while m_folder is set. Relative --out names end up
    // in this folder too, which is how the tests find the exported files.
    QString path(const QString &name) const { return m_folder->filePath(name); }

    // Holds the database and the model file that the settings name, so it has to outlive the
    // viewer runs of a test.
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_Headless::initTestCase()
{
    // Skipping in initTestCase() skips the whole class, including the tests that open no workbook.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed (scripts/install-deps.sh installs it)");
}

void tst_Headless::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    // The model file is separate from the records: "Z9" is refused as unknown because it is not in
    // this list.
    QVERIFY(m_fixture->writeModels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("NG")}));
    // The only shift. The 07:00:00 record lies before its start and the other two inside it, which
    // lets one --shift option show that records are dropped.
    m_fixture->addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    m_fixture->addRecord(record(QStringLiteral("07:00:00"), QStringLiteral("A")));
    m_fixture->addRecord(record(QStringLiteral("09:00:00"), QStringLiteral("A")));
    m_fixture->addRecord(record(QStringLiteral("10:00:00"), QStringLiteral("B")));
    // The two entries differ in kind, so a --kind filter has one to keep and one to drop.
    m_fixture->addLog(1, QStringLiteral("alarm"), Day + QStringLiteral(" 09:00:00"));
    m_fixture->addLog(4, QStringLiteral("running"), Day + QStringLiteral(" 09:00:01"));
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Comes last because it needs both the fixture's paths and the folder.
    writeSettings(m_fixture->path().toUtf8());
}

void tst_Headless::cleanup()
{
    m_folder.reset();
    m_fixture.reset();
}

// Writes to the same path on each call, so badInput() can point the viewer at another database
// after init() has run. The model file stays the fixture's. A failed QVERIFY here marks the test
// as failed but returns only from this helper.
void tst_Headless::writeSettings(const QByteArray &database) const
{
    QVERIFY(ExportedFile::write(path(QStringLiteral("rimscan.ini")),
                                "[General]\ndatabase=" + database + "\nmodels="
                                    + m_fixture->modelPath().toUtf8() + "\n"));
}

void tst_Headless::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("database");   // empty: the fixture's
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString out = QStringLiteral("out.csv");
    const QStringList production = exportArguments(QStringLiteral("production"), out);
    // Changes an option's value in place, or appends the pair if the option is absent, so no
    // option appears twice. The list is taken by value, which leaves the shared base lists as they
    // were.
    const auto with = [](QStringList arguments, const QString &option, const QString &value) {
        const int at = arguments.indexOf(option);
        // Relies on a value following each option, which holds for the pairs built here.
        if (at >= 0)
            arguments[at + 1] = value;
        else
            arguments << option << value;
        return arguments;
    };
    QTest::newRow("unknown page") << exportArguments(QStringLiteral("pictures"), out) << QByteArray()
                                  << 1 << QStringLiteral("未知的导出内容：pictures");
    // The first six strings are --export, --from and --to with their values; --out and its file
    // name are cut off.
    QTest::newRow("no file") << QStringList(production.mid(0, 6)) << QByteArray() << 1
                             << QStringLiteral("缺少 --out");
    QTest::newRow("not a time") << with(production, "--from", "yesterday") << QByteArray() << 1
                                << QStringLiteral("无法识别的时间：yesterday");
    // Has the form of a date, but February 2024 ends on the 29th.
    QTest::newRow("no such day") << with(production, "--to", "2024-02-30") << QByteArray() << 1
                                 << QStringLiteral("无法识别的时间：2024-02-30");
    QTest::newRow("end before start") << with(production, "--to", "2024-05-05") << QByteArray()
                                      << 1 << QStringLiteral("结束时间早于开始时间");
    QTest::newRow("unknown format") << with(production, "--format", "ods") << QByteArray() << 1
                                    << QStringLiteral("未知的文件格式：ods");
    QTest::newRow("records as pdf") << with(production, "--format", "pdf") << QByteArray() << 1
                                    << QStringLiteral("pdf 只用于 report");
    QTest::newRow("report as csv")
        << with(exportArguments(QStringLiteral("report"), out), "--format", "csv") << QByteArray()
        << 1 << QStringLiteral("报告只能写成 pdf");
    // The message lists the known shifts, so adding one to the fixture changes this expected text.
    QTest::newRow("unknown shift") << with(production, "--shift", "夜班") << QByteArray() << 1
                                   << QStringLiteral("未知的班次：夜班（班次表中有：早班）");
    QTest::newRow("unknown model") << with(production, "--model", "Z9") << QByteArray() << 1
                                   << QStringLiteral("未知的型号：Z9");
    QTest::newRow("model of logs") << with(exportArguments(QStringLiteral("logs"), out), "--model", "A")
                                   << QByteArray() << 1 << QStringLiteral("--model 只用于 production");
    QTest::newRow("unknown kind") << with(exportArguments(QStringLiteral("logs"), out), "--kind", "errors")
                                  << QByteArray() << 1 << QStringLiteral("未知的日志类别：errors");
    // Each list adds one required option to the one before, so a row can leave out exactly the
    // option it tests.
    const QStringList quality = exportArguments(QStringLiteral("quality"), out);
    const QStringList ofModelA = with(quality, "--model", "A");
    const QStringList diameterOfA = with(ofModelA, "--measure", "diameter");
    QTest::newRow("quality without model") << with(quality, "--measure", "diameter") << QByteArray()
                                           << 1 << QStringLiteral("缺少 --model");
    QTest::newRow("quality without measure") << ofModelA << QByteArray() << 1
                                             << QStringLiteral("缺少 --measure");
    QTest::newRow("unknown measure") << with(ofModelA, "--measure", "weight") << QByteArray() << 1
                                     << QStringLiteral("未知的测量项：weight");
    // Replaces the "A" already in the list rather than adding a second --model.
    QTest::newRow("unknown model of quality") << with(diameterOfA, "--model", "Z9") << QByteArray()
                                              << 1 << QStringLiteral("未知的型号：Z9");
    QTest::newRow("kind of quality") << with(diameterOfA, "--kind", "alarm") << QByteArray() << 1
                                     << QStringLiteral("--kind 只用于 logs");
    QTest::newRow("quality as workbook") << with(diameterOfA, "--format", "xlsx") << QByteArray()
                                         << 1 << QStringLiteral("quality 只能写成 csv 或 pdf");
    QTest::newRow("measure of production") << with(production, "--measure", "height") << QByteArray()
                                           << 1 << QStringLiteral("--measure 只用于 quality");
    // The arguments are complete here, so the run gets as far as the database and ends with 2
    // instead of 1.
    QTest::newRow("quality of no database") << diameterOfA << QByteArray("/nonexistent/wheelhubwf.db")
                                            << 2 << QStringLiteral("文件不存在");
    QTest::newRow("database is a folder") << production << QByteArray("/") << 2
                                          << QStringLiteral("这是一个文件夹，不是数据库文件");
    QTest::newRow("no database") << production << QByteArray("/nonexistent/wheelhubwf.db") << 2
                                 << QStringLiteral("文件不存在");
    // Only the file's folder is absent; badInput() also checks that the viewer did not create it.
    QTest::newRow("folder of the file missing")
        << with(production, "--out", "missing/out.csv") << QByteArray() << 2
        << QStringLiteral("无法写入文件");
}

// Nothing is written, the reason goes to standard error, and the exit code
// tells a refused command line from a failed read or write.
void tst_Headless::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, database);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    if (!database.isEmpty())
        writeSettings(database);
    ViewerProcess viewer(m_folder->path());
    QVERIFY(viewer.run(arguments));
    QCOMPARE(viewer.exitCode(), exitCode);
    QVERIFY2(viewer.standardError().contains(message), qPrintable(viewer.standardError()));
    QVERIFY(viewer.standardOutput().isEmpty());
    // Folders are listed along with files so that a newly made "missing" is noticed. The settings
    // file is expected to be there, so the test looks for names instead of an empty folder.
    const QStringList left = QDir(m_folder->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY2(!left.contains(QStringLiteral("out.csv")) && !left.contains(QStringLiteral("missing")),
             qPrintable(left.join(QLatin1Char(' '))));
}

void tst_Headless::files_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QByteArray>("starts");   // the file's first bytes

    QTest::newRow("production, CSV") << "production" << "p.csv"
                                     << QByteArray("起始时间:2024-05-06 00:00:00");
    // An xlsx workbook is a ZIP archive, and those begin with "PK".
    QTest::newRow("production, Excel") << "production" << "p.xlsx" << QByteArray("PK");
    QTest::newRow("logs, CSV") << "logs" << "l.csv" << QByteArray("起始时间:2024-05-06 00:00:00");
    QTest::newRow("statistics, Excel") << "statistics" << "s.xlsx" << QByteArray("PK");
    QTest::newRow("statistics, CSV") << "statistics" << "s.csv"
                                     << QByteArray("从2024-05-06 00:00:00到2024-05-06 23:59:59");
    QTest::newRow("report") << "report" << "r.pdf" << QByteArray("%PDF");
}

// Every page's result is written without a display.
void tst_Headless::files()
{
    QFETCH(QString, target);
    QFETCH(QString, out);
    QFETCH(QByteArray, starts);

    ViewerProcess viewer(m_folder->path());
    QVERIFY(viewer.run(exportArguments(target, out)));
    QVERIFY2(viewer.exitCode() == 0, qPrintable(viewer.standardError()));
    QVERIFY(ExportedFile::bytes(path(out)).startsWith(starts));
}

// The shift, the model and the kind narrow the records as the pages do.
void tst_Headless::filters()
{
    ViewerProcess viewer(m_folder->path());
    QVERIFY(viewer.run(exportArguments(QStringLiteral("production"), QStringLiteral("p.xlsx"))
                       + QStringList{"--shift", "早班", "--model", "A"}));
    QVERIFY2(viewer.exitCode() == 0, qPrintable(viewer.standardError()));
    const XlsxContent book(path(QStringLiteral("p.xlsx")));
    // The heading row and one record: --shift drops A at 07:00:00 and --model drops B at 10:00:00,
    // leaving A at 09:00:00.
    QCOMPARE(book.rowCount(0), 2);
    QCOMPARE(book.cell(0, QStringLiteral("C2")).value, QStringLiteral("A"));
    // Excel stores a time as days with a fraction: 45418 is 2024-05-06 and 9 / 24 = 0.375 is
    // 09:00.
    QCOMPARE(book.cell(0, QStringLiteral("B2")).value, QStringLiteral("45418.375"));

    QVERIFY(viewer.run(exportArguments(QStringLiteral("logs"), QStringLiteral("l.csv"))
                       + QStringList{"--kind", "running"}));
    QVERIFY2(viewer.exitCode() == 0, qPrintable(viewer.standardError()));
    const QString logs = QString::fromUtf8(ExportedFile::bytes(path(QStringLiteral("l.csv"))));
    QVERIFY2(logs.contains(QStringLiteral(",running,")) && !logs.contains(QStringLiteral("alarm")),
             qPrintable(logs));
}

void tst_Headless::quality_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("starts");      // the file's first bytes
    QTest::addColumn<QStringList>("subgroups");  // their first fields, in order

    // Start, end, number of records and mean of an hourly subgroup. Hours without a record of
    // model A get no line, so 08:00 is absent, and so is 10:00, where the record is of model B.
    const QString hourAt7 = QStringLiteral("2024-05-06 07:00:00,2024-05-06 07:59:59,1,432,");
    const QString hourAt9 = QStringLiteral("2024-05-06 09:00:00,2024-05-06 09:59:59,1,432,");
    QTest::newRow("CSV, whole day") << "q.csv" << QStringList()
                                    << QByteArray("型号 A 的直径，从2024-05-06 00:00:00到2024-05-06 23:59:59")
                                    << QStringList{hourAt7, hourAt9};
    // The shift starts at 08:00:00, so the 07:00 subgroup disappears.
    QTest::newRow("CSV, one shift") << "q.csv" << QStringList{"--shift", "早班"}
                                    << QByteArray("型号 A 的直径") << QStringList{hourAt9};
    QTest::newRow("PDF by its name") << "q.pdf" << QStringList() << QByteArray("%PDF")
                                     << QStringList();
    // The name's ending says nothing about the format here, so --format has to decide.
    QTest::newRow("PDF by --format") << "q.report" << QStringList{"--format", "pdf"}
                                     << QByteArray("%PDF") << QStringList();
}

// The quality page's run of one model's measure in hourly subgroups, as its
// subgroup table or its report page, without a display.
void tst_Headless::quality()
{
    QFETCH(QString, out);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, starts);
    QFETCH(QStringList, subgroups);

    ViewerProcess viewer(m_folder->path());
    QVERIFY(viewer.run(exportArguments(QStringLiteral("quality"), out) + options
                       + QStringList{"--model", "A", "--measure", "diameter"}));
    QVERIFY2(viewer.exitCode() == 0, qPrintable(viewer.standardError()));
    const QByteArray bytes = ExportedFile::bytes(path(out));
    QVERIFY2(bytes.startsWith(starts), bytes.left(200).constData());
    // The PDF rows give no subgroups; their first bytes are all that is compared.
    if (subgroups.isEmpty())
        return;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList read;
    for (const QString &line : lines)
        if (line.startsWith(Day))
            read << line.left(subgroups.first().size());
    QCOMPARE(read, subgroups);
}

// The control limits come from the baseline fixed for the model and
// measure, as the window's do: centre 430 and σ 2 give 430 ± 3σ/√1.
void tst_Headless::qualityBaseline()
{
    // The three empty fields leave out nominal, lower and upper, so the row carries a baseline
    // only. The records' mean is 432, so limits centred on 430 can come only from this file.
    QVERIFY(ExportedFile::write(
        path(QStringLiteral("rimscan-tolerances.csv")),
        "model,measure,nominal,lower,upper,baseline_start,baseline_end,baseline_centre,"
        "baseline_sigma\nA,diameter,,,,2024-05-01 00:00:00,2024-05-01 23:59:59,430,2\n"));
    ViewerProcess viewer(m_folder->path());
    QVERIFY(viewer.run(exportArguments(QStringLiteral("quality"), QStringLiteral("q.csv"))
                       + QStringList{"--model", "A", "--measure", "diameter"}));
    QVERIFY2(viewer.exitCode() == 0, qPrintable(viewer.standardError()));
    const QStringList lines =
        QString::fromUtf8(ExportedFile::bytes(path(QStringLiteral("q.csv")))).split(QLatin1Char('\n'));
    QStringList limits;
    for (const QString &line : lines)
        if (line.startsWith(Day))
            limits << line.section(QLatin1Char(','), 5, 6);
    QCOMPARE(limits, QStringList({QStringLiteral("424,436"), QStringLiteral("424,436")}));
}

// A tolerance file that cannot be read stops the run rather than leaving
// the tolerance out unsaid.
void tst_Headless::brokenToleranceFile()
{
    QVERIFY(ExportedFile::write(path(QStringLiteral("rimscan-tolerances.csv")), "no tolerances\n"));
    ViewerProcess viewer(m_folder->path());
    QVERIFY(viewer.run(exportArguments(QStringLiteral("quality"), QStringLiteral("q.csv"))
                       + QStringList{"--model", "A", "--measure", "height"}));
    // The same code as for a database that cannot be read, since the command line itself is valid.
    QCOMPARE(viewer.exitCode(), 2);
    QVERIFY2(viewer.standardError().contains(QStringLiteral("不是公差文件")),
             qPrintable(viewer.standardError()));
    QVERIFY(!QFile::exists(path(QStringLiteral("q.csv"))));
}

// Creates a QCoreApplication, so the test program needs no display either. The moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_Headless)
#include "tst_headless.moc"
