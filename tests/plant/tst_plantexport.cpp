// The exports over the plant's PostgreSQL against a real server: for a line
// shipped there, the same CSV bytes and workbook cells as the export over
// that line's file, from the job, the window and the command line; all
// lines together, each record naming its line; a server that stops while
// the file is written; the jump to a time.
#include "app/zrreport.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "browse/productiontablemodel.h"
#include "browse/timeposition.h"
#include "db/detectdatadb.h"
#include "db/plantdatabase.h"
#include "export/exportfailure.h"
#include "export/plantchunks.h"
#include "export/recordfileexport.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/directjob.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shippedlines.h"
#include "tests/support/viewerprocess.h"
#include "tests/support/waiting.h"
#include "tests/support/xlsxcontent.h"

#include <QComboBox>
#include <QTableView>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace FixturePeriod;

namespace {

using Kind = RecordFileExport::Kind;
using Format = RecordWriter::Format;

// The same title and user go into both exports of a comparison through exportOf, so a difference
// between the two files can only come from the records or from how the database was read.
const QString Title = QStringLiteral("标题");
const QString User = QStringLiteral("username");

// Line A holds more records than one chunk reads; the lines write some
// records in the same seconds. Every fourth record is NG with a picture,
// which the plant keeps of NG records; the measures are not round.
bool fillProduction(FixtureDb &line, int records, int secondsApart)
{
    // The remainder by 4 picks NG and the remainder by 3 the model, so indexes 0 to 5 give M0, NG,
    // M2, M0, M1, NG. The NG rule is counted again by hand in allLinesWorkbookNamesTheLine, so a
    // change here must be made there too.
    return line.addRecords(records, [secondsApart](int index) {
        FixtureDb::Record record(timeAt(index * secondsApart),
                                 index % 4 == 1 ? QStringLiteral("NG")
                                                : QStringLiteral("M%1").arg(index % 3));
        // Dividing by 1999, 997, 7 and 13 gives mostly endless fractions, so a digit lost or
        // rounded differently on the way through the plant shows up as a different byte or cell
        // value.
        record.correlate = 0.5 + index / 1999.0;
        record.detecttime = 1.25 + index / 997.0;
        record.diameter = 432 + index / 7.0;
        record.hight = 215 - index / 13.0;
        record.channel = index % 2 + 1;
        if (index % 4 == 1)
            record.pic = FixtureDb::image(QSize(64, 48));
        return record;
    });
}

// Alarms, running states and usage records in turn.
bool fillLogs(FixtureDb &line, const QString &name, int records, int secondsApart)
{
    // The classes repeat with a period of three: indexes 0, 3, 6 and so on are class 1, the
    // alarms. Line A's 1150 records hold 384 of them and line B's 300 hold 100.
    return line.transaction([&] {
        const int classes[] = {1, 4, 5};
        for (int index = 0; index < records; ++index)
            line.addLog(classes[index % 3], QStringLiteral("%1 信息 %2").arg(name).arg(index),
                        timeAt(index * secondsApart));
    });
}

bool fillLine(FixtureDb &line, const QString &name, int records, int secondsApart)
{
    // The chain stops at the first step that fails and hands that to the caller as false. The
    // model list holds M0 to M2 but not NG, and the shift 午班 is the one the command line rows
    // select by name.
    return fillProduction(line, records, secondsApart)
        && fillLogs(line, name, records, secondsApart)
        && line.writeModels({QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2")})
        && line.addShift(QStringLiteral("午班"), QStringLiteral("10:00:00"), QStringLiteral("12:00:00")) > 0;
}

Period wholePeriod()
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // The format must match the text of PeriodStart and PeriodEnd exactly; QDateTime::fromString
    // gives an invalid time for text that does not fit, and the selections would then have no
    // usable bounds.
    return Period(QDateTime::fromString(PeriodStart, format),
                  QDateTime::fromString(PeriodEnd, format));
}

RecordSelection selectionOf(Kind kind, const QString &narrowing)
{
    // An empty narrowing means no filter. Otherwise its meaning depends on the kind: for logs "1"
    // becomes the class number 1, for production "NG" is taken as a model. Text that is not a
    // number would become class 0.
    if (kind == RecordFileExport::Log)
        return RecordSelection::log(wholePeriod(), narrowing.isEmpty()
                                                       ? std::nullopt
                                                       : std::optional<int>(narrowing.toInt()));
    return RecordSelection::production(wholePeriod(), narrowing.isEmpty()
                                                          ? std::nullopt
                                                          : std::optional<QString>(narrowing));
}

// How an export's job ended.
struct Outcome
{
    // Stays false unless the work hands back true, so a job that fails, is cancelled or never ends
    // counts as not written. This struct is separate from Job::Outcome, the enumeration Job::ended
    // carries.
    bool written = false;
    QString failure;
};

// Runs `file` as the window runs an export: a job of a job thread of its
// own over `db`.
Outcome runExport(RecordDatabase *db, const RecordFileExport &file)
{
    // The runner is declared before the thread and so is destroyed after it; the thread works
    // through the runner up to its own end. Both are gone when this function returns, so no work
    // still uses `db` or anything the export refers to.
    JobRunner jobs(db);
    JobThread thread(db, &jobs, QStringLiteral("export"));
    Outcome outcome;
    // The export object itself is the work and runs on the job thread; the two callbacks run on
    // this thread. Stream 0 puts the job in no stream, so no other job can make its answer stale.
    const QPointer<Job> job = thread.run(
        JobSpec{QStringLiteral("export"), QString(), false, 0}, file,
        [&outcome](bool written) { outcome.written = written; },
        [&outcome](const QString &reason) { outcome.failure = reason; });
    // The spy can be made after the job was started, because the answer and the end reach this
    // thread through its event loop, which first turns in the wait below.
    QSignalSpy ended(job.data(), &Job::ended);
    // Two minutes without an end become a failure text, so the caller's check prints a reason
    // instead of a bare false.
    if (!ended.wait(120000))
        outcome.failure = QStringLiteral("the export did not end");
    return outcome;
}

// Leaving out the line serves two cases: over a line's own file there is no line to choose, and
// over the plant it asks for the records of all lines together.
RecordFileExport exportOf(Kind kind, const RecordSelection &selection, const QString &path,
                          Format format, const std::optional<QString> &line = std::nullopt)
{
    RecordFileExport file(kind, selection, path, format);
    file.setText(Title, User);
    file.setLine(line);
    return file;
}

// Every cell of a workbook's first sheet up to column J, a line a row:
// its type, value and number format.
QStringList cellsOf(const QString &path)
{
    // Rows and columns are addressed as in the sheet, from A1 on. Joining type, value and number
    // format makes a number stored as text, or shown with other decimals, differ even when the
    // value reads the same.
    const XlsxContent book(path);
    QStringList rows;
    const int rowCount = book.rowCount(0);
    for (int row = 1; row <= rowCount; ++row) {
        QStringList cells;
        for (char column = 'A'; column <= 'J'; ++column) {
            const XlsxContent::Cell cell =
                book.cell(0, QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row));
            cells << cell.type + QLatin1Char(':') + cell.value + QLatin1Char(':') + cell.format;
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The lines of an exported CSV file, its closing stamp masked.
QStringList csvLines(const QString &path)
{
    // split keeps empty parts, so the number of items is fixed for a given number of records,
    // closing lines included. allLinesNameTheirLine counts on that when it cuts the records out.
    return ExportedFile::masked(path).split(QLatin1Char('\n'));
}

// A writer that runs `before` once, ahead of the first record it writes.
class FirstRecordHook : public RecordWriter
{
public:
    // Takes over both the real writer and the hook. Apart from the one call ahead of the first
    // record, everything is passed on to the real writer, so its file handling is what the export
    // goes through.
    FirstRecordHook(std::unique_ptr<RecordWriter> writer, std::function<void()> before)
        : m_writer(std::move(writer))
        , m_before(std::move(before))
    {
    }

    bool open() override { return m_writer->open(); }
    void writeRecord(const ResultRow &row, int number) override
    {
        // The exchange empties m_before ahead of the call, so the hook cannot run again for later
        // records. The record is written after the hook returns, from rows that were read before
        // it.
        if (m_before)
            std::exchange(m_before, {})();
        m_writer->writeRecord(row, number);
    }
    bool isOk() const override { return m_writer->isOk(); }
    QString error() const override { return m_writer->error(); }
    bool commit(int count) override { return m_writer->commit(count); }

private:
    std::unique_ptr<RecordWriter> m_writer;
    std::function<void()> m_before;
};

// The model list is line B's, which the command line checks a model against
// over a line's file.
QByteArray settingsFor(const QString &database, const QString &models)
{
    // `database` is either the path of a line's file or the plant's postgresql address; this one
    // setting decides which of the two the window or the command line works over.
    return "[General]\ndatabase=" + database.toUtf8() + "\nmodels=" + models.toUtf8() + '\n';
}

// The result is a plain list, so callers append further options such as --shift or --line at its
// end.
QStringList commandOf(const QString &target, const QString &out)
{
    return {QStringLiteral("--export"), target,     QStringLiteral("--from"), PeriodStart,
            QStringLiteral("--to"),     PeriodEnd, QStringLiteral("--out"),  out};
}

} // namespace

// The cluster is started once for the whole run, while the shipped lines and the folder are made
// anew in init, which Qt Test calls before every data row. A test may therefore write files
// freely, but must leave the server running for the next one.
class tst_PlantExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lineAsItsFile_data();
    void lineAsItsFile();
    void allLinesNameTheirLine_data();
    void allLinesNameTheirLine();
    void allLinesWorkbookNamesTheLine();
    void stoppedServerLeavesTheFile_data();
    void stoppedServerLeavesTheFile();
    void windowExportsTheLineShown_data();
    void windowExportsTheLineShown();
    void commandLineAsOverTheFile_data();
    void commandLineAsOverTheFile();
    void commandLineRefuses_data();
    void commandLineRefuses();
    void jumpAsOverTheFile_data();
    void jumpAsOverTheFile();
    void jumpInTheWindow();

private:
    // Any name other than A gives line B, so a misspelt line in a data row would quietly be
    // compared with B's file.
    FixtureDb &fileOf(const QString &line) const
    {
        return line == QLatin1String("A") ? m_lines.a() : m_lines.b();
    }
    // The export of `file` over the line's file, or over the plant.
    Outcome exportFromFile(const QString &line, RecordFileExport file) const;
    Outcome exportFromPlant(RecordFileExport file) const;
    // The folder of the command line's runs whose settings name `database`.
    QString commandFolder(const QString &database) const
    {
        // The folder's name comes from the database text, so the same database leads to the same
        // folder. commandLineRefuses relies on this to look for refused.csv where runCommand ran
        // the command.
        return path(QString::number(qHash(database)));
    }
    // The command line's run in that folder.
    int runCommand(const QString &database, const QStringList &arguments,
                   QString *error = nullptr) const;
    // Usable only between init and cleanup, since m_folder is null outside them.
    QString path(const QString &name) const { return m_folder->filePath(name); }

    std::unique_ptr<PlantCluster> m_cluster;
    ShippedLines m_lines;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void tst_PlantExport::initTestCase()
{
    // A failed check or a skip in initTestCase keeps Qt Test from running the test functions, so
    // they can count on m_cluster being there and on unzip being installed.
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed (scripts/install-deps.sh installs it)");
    // The spies on Job::ended record the signal's argument, for which Qt's meta-object system
    // needs the type registered.
    qRegisterMetaType<Job::Outcome>();
}

void tst_PlantExport::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QString problem;
    // Line A writes every 20 seconds and line B every 60, so each record of B falls in a second
    // that A wrote in too: B's record 10 and A's record 30 both lie 600 seconds in. The order of
    // lines within a second is tested through these pairs.
    QVERIFY2(m_lines.ship(*m_cluster,
                          [](FixtureDb &line) { return fillLine(line, QStringLiteral("A"), 1150, 20); },
                          [](FixtureDb &line) { return fillLine(line, QStringLiteral("B"), 300, 60); },
                          problem),
             qPrintable(problem));
}

// Removes the folder with the exported files. The cluster stays up for the next row.
void tst_PlantExport::cleanup()
{
    m_folder.reset();
}

Outcome tst_PlantExport::exportFromFile(const QString &line, RecordFileExport file) const
{
    DetectDataDB db(fileOf(line).path(), QStringLiteral("QSQLITE"));
    // The qualified name calls the base class's openDataBase directly, past any override in
    // DetectDataDB. A file that does not open is returned as a failure, so it reads like a failed
    // export to the caller.
    if (!db.DataBaseSql::openDataBase())
        return {false, QStringLiteral("the line's file did not open")};
    return runExport(&db, file);
}

Outcome tst_PlantExport::exportFromPlant(RecordFileExport file) const
{
    // The database object is local to one export. That is enough, because runExport has ended its
    // job thread before it returns.
    PlantDatabase plant(PlantAddress::parse(m_lines.address()));
    return runExport(&plant, file);
}

void tst_PlantExport::lineAsItsFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("narrowing");   // a model, or a log class
    QTest::addColumn<bool>("thumbnails");

    // Kinds and formats travel through the data table as int, which needs no metatype declaration,
    // and are cast back in the test.
    const int production = RecordFileExport::Production;
    const int log = RecordFileExport::Log;
    const int csv = int(Format::Csv);
    const int xlsx = int(Format::Xlsx);
    QTest::newRow("production, CSV, line A") << production << csv << "A" << QString() << false;
    QTest::newRow("production, CSV, line B, NG") << production << csv << "B" << "NG" << false;
    QTest::newRow("production, workbook, line A") << production << xlsx << "A" << QString() << false;
    // More pictures than one chunk of pictures reads.
    QTest::newRow("production, workbook with thumbnails, line A, NG")
        << production << xlsx << "A" << "NG" << true;
    QTest::newRow("logs, CSV, line A") << log << csv << "A" << QString() << false;
    // The narrowing "1" is turned into log class 1 by selectionOf, which leaves 100 of line B's
    // 300 log records.
    QTest::newRow("logs, CSV, line B, alarms") << log << csv << "B" << "1" << false;
    QTest::newRow("logs, workbook, line A") << log << xlsx << "A" << QString() << false;
}

// One line over the plant, in more than one chunk: the file holds what the
// export over the line's own file holds, byte for byte (a workbook cell
// for cell, its thumbnails in the same cells).
void tst_PlantExport::lineAsItsFile()
{
    QFETCH(int, kind);
    QFETCH(int, format);
    QFETCH(QString, line);
    QFETCH(QString, narrowing);
    QFETCH(bool, thumbnails);
    const RecordSelection selection = selectionOf(Kind(kind), narrowing);
    const QString suffix = format == int(Format::Xlsx) ? ".xlsx" : ".csv";
    const QString fromFile = path("file" + suffix);
    const QString fromPlant = path("plant" + suffix);

    // The two exports differ in the database, the target and the line alone. The title is the same
    // fixed text on both sides, so the line's name is not expected in the heading here; the window
    // and the command line add it themselves.
    RecordFileExport overFile = exportOf(Kind(kind), selection, fromFile, Format(format));
    overFile.setThumbnails(thumbnails);
    const Outcome file = exportFromFile(line, overFile);
    QVERIFY2(file.written, qPrintable(file.failure));
    RecordFileExport overPlant = exportOf(Kind(kind), selection, fromPlant, Format(format), line);
    overPlant.setThumbnails(thumbnails);
    const Outcome plant = exportFromPlant(overPlant);
    QVERIFY2(plant.written, qPrintable(plant.failure));

    if (thumbnails) {
        const QString drawing = QStringLiteral("xl/drawings/drawing1.xml");
        const QByteArray anchors = XlsxContent(fromFile).part(drawing);
        // Line A has 288 NG records with pictures. The count proves that the pictures took more
        // than one chunk; with fewer, the comparison would pass without crossing a chunk's edge.
        QVERIFY(anchors.count("<xdr:pic>") > PlantChunks::PictureChunkSize);
        // The drawing part of a workbook holds the anchors, not the image bytes, so equality here
        // means the same pictures count and the same cells.
        QCOMPARE(XlsxContent(fromPlant).part(drawing), anchors);
    }
    if (format == int(Format::Csv)) {
        const QStringList expected = csvLines(fromFile);
        // Guards against two nearly empty files that agree with each other. The workbook branch
        // has the same guard.
        QVERIFY(expected.size() > 10);
        QCOMPARE(csvLines(fromPlant), expected);
    } else {
        const QStringList expected = cellsOf(fromFile);
        QVERIFY(expected.size() > 10);
        QCOMPARE(cellsOf(fromPlant), expected);
    }
}

void tst_PlantExport::allLinesNameTheirLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("production") << int(RecordFileExport::Production);
    QTest::newRow("logs") << int(RecordFileExport::Log);
}

// All lines: a column "产线" after the time; the records of each line are
// its own file's records in their order, the lines' records interleaved by
// time and, within a second, by line, as the pages order them (oldest
// first, or newest first for logs), and the total is the sum.
void tst_PlantExport::allLinesNameTheirLine()
{
    QFETCH(int, kind);
    const RecordSelection selection = selectionOf(Kind(kind), QString());
    // No line is passed, so the plant export covers both lines.
    const Outcome plant =
        exportFromPlant(exportOf(Kind(kind), selection, path("all.csv"), Format::Csv));
    QVERIFY2(plant.written, qPrintable(plant.failure));
    const QStringList all = csvLines(path("all.csv"));

    QHash<QString, QStringList> perLine;
    int total = 0;
    for (const QString &line : {QStringLiteral("A"), QStringLiteral("B")}) {
        const QString own = path(line + ".csv");
        const Outcome file = exportFromFile(line, exportOf(Kind(kind), selection, own, Format::Csv));
        QVERIFY2(file.written, qPrintable(file.failure));
        // A file of n records splits into n + 6 items: the title, the column titles, the records,
        // and four closing items that begin with the total. The records thus start at index 2, and
        // there are size - 6 of them.
        const QStringList lines = csvLines(own);
        QCOMPARE(all.at(0), lines.at(0));
        QStringList titles = lines.at(1).split(QLatin1Char(','));
        // Index 2 is the place after the number and the time. The other titles move one to the
        // right and are otherwise expected unchanged.
        titles.insert(2, QStringLiteral("产线"));
        QCOMPARE(all.at(1), titles.join(QLatin1Char(',')));
        // A record's line without its number.
        for (const QString &record : lines.mid(2, lines.size() - 6))
            perLine[line] << record.section(QLatin1Char(','), 1);
        total += perLine[line].size();
    }
    // The lines' 1150 and 300 records make 1450. More than one chunk is needed for the
    // interleaving to be tested across a chunk's edge.
    QVERIFY(total > RecordFileExport::ChunkSize);
    QCOMPARE(all.size(), total + 6);
    // The total follows the title, the column titles and the records, so for 1450 records it
    // stands at index 1452 and reads 总数,1450.
    QCOMPARE(all.at(total + 2), QStringLiteral("总数,%1").arg(total));

    QHash<QString, QStringList> found;
    QString previous;
    int sharedSeconds = 0;
    for (int at = 2; at < total + 2; ++at) {
        const QStringList fields = all.at(at).split(QLatin1Char(','));
        // Numbers run on across the lines without starting again: index 2 holds number 1.
        QCOMPARE(fields.at(0), QString::number(at - 1));
        // The time, then the line.
        const QString place = fields.at(1) + QLatin1Char(' ') + fields.at(2);
        // The time has a fixed width, so comparing text compares time first and then the line.
        // Sixty seconds in, production has A's record before B's; logs run the other way, so there
        // B comes before A.
        if (!previous.isEmpty())
            QVERIFY2(kind == RecordFileExport::Log ? place <= previous : place >= previous,
                     qPrintable(place + " after " + previous));
        // Counts neighbours with the same time, the 19 characters of a date and time to the
        // second. The first record adds nothing, because `previous` is still empty.
        sharedSeconds += previous.left(19) == place.left(19) ? 1 : 0;
        previous = place;
        // Dropping the number and then the line leaves the time and the remaining fields, the same
        // form perLine holds, so the lists can be compared directly.
        QStringList withoutLine = fields.mid(1);
        withoutLine.removeAt(1);
        found[fields.at(2)] << withoutLine.join(QLatin1Char(','));
    }
    // Without at least one shared second, the order of the lines within a second would not have
    // been tested.
    QVERIFY(sharedSeconds > 0);
    QCOMPARE(found.keys().size(), 2);
    // The lists are compared in order, so this proves both that no record is lost or doubled and
    // that a line's records keep the sequence of its own file.
    QCOMPARE(found.value("A"), perLine.value("A"));
    QCOMPARE(found.value("B"), perLine.value("B"));
}

// All lines in a workbook with thumbnails: the line's column after the
// time, every record's cells one column on, its thumbnail in the last.
void tst_PlantExport::allLinesWorkbookNamesTheLine()
{
    const QString target = path(QStringLiteral("all.xlsx"));
    RecordFileExport file = exportOf(RecordFileExport::Production,
                                     selectionOf(RecordFileExport::Production, QStringLiteral("NG")),
                                     target, Format::Xlsx);
    file.setThumbnails(true);
    const Outcome plant = exportFromPlant(file);
    QVERIFY2(plant.written, qPrintable(plant.failure));
    const XlsxContent book(target);
    QStringList titles;
    for (const char *column : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1", "J1"})
        titles << book.cell(0, QLatin1String(column)).value;
    // With the line's column the titles fill A to J, which puts the thumbnails in J, the tenth
    // column.
    QCOMPARE(titles, (QStringList{"序号", "时间", "产线", "匹配型号", "相似度", "消耗时间 (s)",
                                  "直径 (mm)", "厚度 (mm)", "通道", "缩略图"}));
    // Every fourth record of the lines' 1150 and 300 is NG, from the second on.
    const int ofA = (1150 + 2) / 4;
    // Indexes 1, 5, 9 and so on below n number (n + 2) / 4 in whole division: 1152 / 4 is 288 for
    // line A and 302 / 4 is 75 for line B, 363 together.
    const int ofB = (300 + 2) / 4;
    const int records = ofA + ofB;
    // A workbook has one row of titles and no closing rows, unlike the CSV file, so 363 records
    // make 364 rows.
    QCOMPARE(book.rowCount(0), records + 1);
    QHash<QString, int> perLine;
    for (int row = 2; row <= records + 1; ++row) {
        ++perLine[book.cell(0, QStringLiteral("C%1").arg(row)).value];
        QCOMPARE(book.cell(0, QStringLiteral("D%1").arg(row)).value, QStringLiteral("NG"));
    }
    QCOMPARE(perLine.value("A"), ofA);
    QCOMPARE(perLine.value("B"), ofB);
    const QByteArray anchors = book.part(QStringLiteral("xl/drawings/drawing1.xml"));
    // Anchor columns count from 0, so 9 is column J. One match per record means that no thumbnail
    // is missing and none sits in another column.
    QCOMPARE(anchors.count("<xdr:from><xdr:col>9</xdr:col>"), records);
}

void tst_PlantExport::stoppedServerLeavesTheFile_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("CSV") << int(Format::Csv);
    QTest::newRow("workbook") << int(Format::Xlsx);
}

// The server stops once the first chunk is read: the export fails saying
// so, and the file an earlier export left stays as it was.
void tst_PlantExport::stoppedServerLeavesTheFile()
{
    QFETCH(int, format);
    const QString target = path(format == int(Format::Xlsx) ? "kept.xlsx" : "kept.csv");
    const QByteArray earlier = "an earlier export\n";
    // The earlier content need not be a real export, since it is compared as plain bytes at the
    // end.
    QVERIFY(ExportedFile::write(target, earlier));
    RecordFileExport file = exportOf(RecordFileExport::Production,
                                     selectionOf(RecordFileExport::Production, QString()), target,
                                     Format(format), QStringLiteral("A"));
    PlantCluster *cluster = m_cluster.get();
    bool stopped = false;
    // The factory wraps the real writer of the format, so opening, writing and error handling stay
    // those of a normal export. The hook runs on the job thread while the export is under way;
    // `stopped` is read here after exportFromPlant has returned and that thread has ended.
    file.setWriterFactory([cluster, &stopped, format](Kind kind, const QString &path,
                                                      const RecordWriter::Heading &heading) {
        return std::make_unique<FirstRecordHook>(
            RecordWriter::create(Format(format), kind, path, heading),
            [cluster, &stopped] { stopped = cluster->stopServer(); });
    });
    const Outcome outcome = exportFromPlant(file);
    // The server is started again before the first check, because a failing QVERIFY returns from
    // the function at once and would leave the later tests without a server.
    const bool started = m_cluster->startServer();
    // Shows that the hook ran and the server did stop; otherwise the failure checked below could
    // have another cause.
    QVERIFY(stopped);
    QVERIFY(started);
    QVERIFY(!outcome.written);
    // Only the fixed beginning and end of the message are compared, as the part between them is
    // the error text of the connection and can vary.
    QVERIFY2(outcome.failure.startsWith(QStringLiteral("读取工厂数据库时出错（"))
                 && outcome.failure.endsWith(
                     QStringLiteral("文件未保存。请在服务器可以连接后重新导出。")),
             qPrintable(outcome.failure));
    QCOMPARE(ExportedFile::bytes(target), earlier);
    // The target is the one file listed in the folder, so the broken export left no partial file
    // beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});
}

void tst_PlantExport::windowExportsTheLineShown_data()
{
    // The columns hold widget object names that findChild looks up, so renaming a widget in the
    // window's form means changing it here too.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("exportButton");
    QTest::addColumn<QString>("lineBox");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("table");

    QTest::newRow("production") << "pushButton_Checkdata" << "pushButton_SaveHistory"
                                << "comboBox_Line" << "label_Tab2_Title"
                                << "tableView_checkShengchang";
    QTest::newRow("logs") << "pushButton_Wandring" << "pushButton_SaveWaring"
                          << "comboBox_Line_Log" << "label_Tab3_Title" << "tableView_TWarning";
}

// The window over the plant, line A chosen: a page's export button writes
// the records its result counted, as the window over the line's file does,
// under the page's title, which names the line.
void tst_PlantExport::windowExportsTheLineShown()
{
    QFETCH(QString, query);
    QFETCH(QString, exportButton);
    QFETCH(QString, lineBox);
    QFETCH(QString, title);
    QFETCH(QString, table);
    // Gives the page's title followed by the lines of the exported file. A wait that runs out
    // gives an empty list, since QVERIFY cannot return from a lambda with a value; the size checks
    // after the two runs then fail.
    const auto exported = [&](const QString &database, const QString &line, const QString &name) {
        const IniFile ini(settingsFor(database, m_lines.b().modelPath()));
        zrReport window;
        startupRead(window);
        // The log page's end then stays where it is put instead of following the clock.
        confirmBound(window.findChild<QPushButton *>(QStringLiteral("pushButton_Set2_Warning")));
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
        if (!line.isEmpty()) {
            auto *lines = window.findChild<QComboBox *>(lineBox);
            // The box is filled after the window opens, so the line's entry has to be waited for.
            // findData gives -1 while it is missing, and index 0 is not accepted as the line's own
            // entry either.
            if (!lines || !QTest::qWaitFor([&] { return lines->findData(line) > 0; }, 20000))
                return QStringList();
            lines->setCurrentIndex(lines->findData(line));
        }
        auto *rows = window.findChild<QTableView *>(table);
        window.findChild<QPushButton *>(query)->click();
        // The result's first page is there.
        if (!QTest::qWaitFor([&] { return rows->model() && rows->model()->rowCount() > 0; }, 20000)
            || !waitForWaitedJobs(20000))
            return QStringList();
        // The answers are queued before the click, because a modal dialog keeps click() from
        // returning until it is closed. First the file is chosen, then the message that follows is
        // accepted; pending() at 0 shows that both were used.
        ModalAnswer answer;
        answer.chooseFile(path(name)).accept();
        window.findChild<QPushButton *>(exportButton)->click();
        if (!waitForWaitedJobs(60000) || !QTest::qWaitFor([&] { return answer.pending() == 0; }))
            return QStringList();
        return QStringList{window.findChild<QLabel *>(title)->text()} + csvLines(path(name));
    };
    const QStringList file = exported(m_lines.a().path(), QString(), QStringLiteral("file.csv"));
    const QStringList plant = exported(m_lines.address(), QStringLiteral("A"), QStringLiteral("plant.csv"));
    // The log page shows the alarms, a third of the line's log records.
    QVERIFY(file.size() > 300);
    QCOMPARE(plant.size(), file.size());
    // Item 0 is the title on the page and item 1 the first line of the file. The plant's page
    // title is the file's with the line put in front, and the exported file must carry that same
    // title; from item 2 on, the contents have to agree.
    QCOMPARE(plant.at(0), QStringLiteral("产线:A ") + file.at(0));
    QCOMPARE(plant.at(1), plant.at(0));
    QCOMPARE(plant.mid(2), file.mid(2));
}

int tst_PlantExport::runCommand(const QString &database, const QStringList &arguments,
                                QString *error) const
{
    const QString folder = commandFolder(database);
    // The settings file is written anew for each run. A folder, settings file or process that
    // fails gives -1, which no caller expects, so it cannot pass for the command's own exit code
    // of 0 or 1.
    if (!QDir().mkpath(folder)
        || !ExportedFile::write(QDir(folder).filePath(QStringLiteral("rimscan.ini")),
                                settingsFor(database, m_lines.b().modelPath())))
        return -1;
    ViewerProcess viewer(folder);
    if (!viewer.run(arguments))
        return -1;
    if (error)
        *error = viewer.standardError();
    return viewer.exitCode();
}

void tst_PlantExport::commandLineAsOverTheFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("suffix");
    // Decides whether the line's name is expected in front of the first line. The statistics and
    // the workbook have no such title line, so there the two outputs must be the same throughout.
    QTest::addColumn<bool>("titled");   // the file's first line names the period
    QTest::addColumn<QStringList>("options");

    QTest::newRow("production") << "production" << ".csv" << true << QStringList();
    QTest::newRow("logs") << "logs" << ".csv" << true << QStringList();
    QTest::newRow("production workbook") << "production" << ".xlsx" << false << QStringList();
    QTest::newRow("statistics") << "statistics" << ".csv" << false << QStringList();
    QTest::newRow("production of a shift")
        << "production" << ".csv" << true << QStringList{QStringLiteral("--shift"), QStringLiteral("午班")};
    QTest::newRow("statistics of a shift")
        << "statistics" << ".csv" << false << QStringList{QStringLiteral("--shift"), QStringLiteral("午班")};
    QTest::newRow("quality subgroups")
        << "quality" << ".csv" << true
        << QStringList{QStringLiteral("--model"), QStringLiteral("M1"), QStringLiteral("--measure"),
                       QStringLiteral("diameter")};
}

// `--line B` over the plant writes what the same command writes over line
// B's file; a records file's title names the line first.
void tst_PlantExport::commandLineAsOverTheFile()
{
    QFETCH(QString, target);
    QFETCH(QString, suffix);
    QFETCH(bool, titled);
    QFETCH(QStringList, options);
    const QString fromFile = path("file" + suffix);
    const QString fromPlant = path("plant" + suffix);
    QString error;
    // The run over line B's file sets what is expected. An empty error output is checked as well,
    // so a warning from either run fails the test even when the exit code is 0.
    QCOMPARE(runCommand(m_lines.b().path(), commandOf(target, fromFile) + options, &error), 0);
    QCOMPARE(error, QString());
    // Here + binds tighter than <<, so --line and B are appended to the finished list of the
    // command and its options.
    QCOMPARE(runCommand(m_lines.address(),
                        commandOf(target, fromPlant) + options
                            << QStringLiteral("--line") << QStringLiteral("B"),
                        &error),
             0);
    QCOMPARE(error, QString());
    if (suffix == QLatin1String(".xlsx")) {
        const QStringList expected = cellsOf(fromFile);
        QVERIFY(expected.size() > 10);
        QCOMPARE(cellsOf(fromPlant), expected);
        return;
    }
    QStringList expected = csvLines(fromFile);
    QVERIFY(expected.size() > 5);
    // The prefix goes onto the expected text, so the test demands it in exactly this form, the
    // space included.
    if (titled)
        expected[0].prepend(QStringLiteral("产线:B "));
    QCOMPARE(csvLines(fromPlant), expected);
}

void tst_PlantExport::commandLineRefuses_data()
{
    QTest::addColumn<bool>("plant");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // A relative path, which the command resolves in its own run folder; the test looks for the
    // file there.
    const QString out = QStringLiteral("refused.csv");
    const QStringList production = commandOf(QStringLiteral("production"), out);
    // `production` is copied for each row, so the options added for one refusal do not reach the
    // next. The messages end in a line break because the whole error output is compared.
    QTest::newRow("unknown line") << true << (QStringList(production) << "--line" << "C")
                                  << "未知的产线：C（工厂数据库中有：A、B）\n";
    QTest::newRow("a line over a line's file")
        << false << (QStringList(production) << "--line" << "A")
        << "--line 只用于工厂数据库（设置文件中的 database=postgresql://…）\n";
    QTest::newRow("a shift the lines do not have")
        << true << (QStringList(production) << "--shift" << "早班")
        << "未知的班次：早班（班次表中有：午班）\n";
}

void tst_PlantExport::commandLineRefuses()
{
    QFETCH(bool, plant);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QString error;
    const QString database = plant ? m_lines.address() : m_lines.a().path();
    // Exit code 1 is the command's refusal; -1 from runCommand would mean that it never ran.
    QCOMPARE(runCommand(database, arguments, &error), 1);
    QCOMPARE(error, message);
    // The refusal has to come before an output file is made.
    QVERIFY(!QFile::exists(QDir(commandFolder(database)).filePath(QStringLiteral("refused.csv"))));
}

void tst_PlantExport::jumpAsOverTheFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<QString>("moment");

    // Every moment is tried in both orders, and the suffix keeps the row names apart.
    for (const bool newestFirst : {false, true}) {
        const QString order = newestFirst ? QStringLiteral(", newest first") : QString();
        QTest::addRow("before the period%s", qPrintable(order))
            << "A" << newestFirst << "2024-05-06 07:00:00";
        QTest::addRow("a second both lines wrote in%s", qPrintable(order))
            << "A" << newestFirst << timeAt(600);
        // Line B writes every 60 seconds, so 6010 lies between its records at 6000 and 6060
        // seconds.
        QTest::addRow("between two records%s", qPrintable(order))
            << "B" << newestFirst << timeAt(6010);
        QTest::addRow("after the last record%s", qPrintable(order))
            << "B" << newestFirst << "2024-05-06 19:00:00";
        QTest::addRow("after the period%s", qPrintable(order))
            << "A" << newestFirst << "2024-05-06 21:00:00";
    }
}

// The records ahead of a moment in the result's order, over the plant as
// over the line's file.
void tst_PlantExport::jumpAsOverTheFile()
{
    QFETCH(QString, line);
    QFETCH(bool, newestFirst);
    QFETCH(QString, moment);
    const RecordSelection selection = selectionOf(RecordFileExport::Production, QString());
    const auto order = newestFirst ? ResultPages::Order::NewestFirst : ResultPages::Order::OldestFirst;
    // Must match the numbers of records init fills the lines with, as TimePosition is given the
    // count rather than asking for it.
    const int count = line == QLatin1String("A") ? 1150 : 300;
    const QDateTime at = QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    DetectDataDB file(fileOf(line).path(), QStringLiteral("QSQLITE"));
    QVERIFY(file.DataBaseSql::openDataBase());
    DirectJob overFile(&file);
    TimePosition inFile(selection, std::nullopt, order, count, at);
    // The position found over the line's file is the measure for the plant; the test fixes no
    // number of its own. `failed` is checked first, so that a failed read is not taken for a
    // position.
    const int expected = overFile.run(inFile);
    QVERIFY(!overFile.failed);

    PlantDatabase plant(PlantAddress::parse(m_lines.address()));
    DirectJob overPlant(&plant);
    // The selection, order, count and moment are the same as over the file; only the line is
    // added, to leave out the other line's records of the same seconds.
    TimePosition inPlant(selection, line, order, count, at);
    QCOMPARE(overPlant.run(inPlant), expected);
    QVERIFY2(!overPlant.failed, qPrintable(overPlant.failure));
}

// The window's jump over the plant opens the page holding the moment, as
// over the line's file.
void tst_PlantExport::jumpInTheWindow()
{
    const auto landed = [this](const QString &database, const QString &line) {
        const IniFile ini(settingsFor(database, m_lines.b().modelPath()));
        zrReport window;
        ProductionControls page(window);
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        // With 7 records a page, line A's record at 600 seconds, its 31st, is off the first page
        // whether the oldest or the newest come first. The wait for the indicator to change
        // depends on that.
        page.pageSize->setText(QStringLiteral("7"));
        if (!line.isEmpty()) {
            auto *lines = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line"));
            if (!lines || !QTest::qWaitFor([&] { return lines->findData(line) > 0; }, 20000))
                return QStringList();
            lines->setCurrentIndex(lines->findData(line));
        }
        if (!page.runQuery(20000) || !page.goToTimeButton->isEnabled())
            return QStringList();
        page.goToTime->setDateTime(QDateTime::fromString(timeAt(600), "yyyy-MM-dd hh:mm:ss"));
        // Read before the click, so that the wait compares against the page the query opened and
        // not the one jumped to.
        const QString firstPage = page.indicator->text();
        page.goToTimeButton->click();
        if (!QTest::qWaitFor([&] { return page.indicator->text() != firstPage; }, 20000))
            return QStringList();
        // The indicator comes first and then a line for each row with time and uid, so both the
        // page's number and the very records on it are compared.
        QStringList rows{page.indicator->text()};
        for (int row = 0; row < page.view->model()->rowCount(); ++row)
            rows << page.cell(row, ProductionTableModel::Time) + QLatin1Char(' ')
                    + page.cell(row, ProductionTableModel::Uid);
        return rows;
    };
    const QStringList file = landed(m_lines.a().path(), QString());
    // An empty list stands for a step that timed out. Without this check, two runs that both timed
    // out would count as equal.
    QVERIFY(file.size() > 1);
    QCOMPARE(landed(m_lines.address(), QStringLiteral("A")), file);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it, below, for the signals and slots to link.
QTEST_MAIN(tst_PlantExport)
#include "tst_plantexport.moc"
