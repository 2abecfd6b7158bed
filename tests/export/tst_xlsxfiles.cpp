/*
 * Exports database records to workbooks on disk, reads the finished files back and compares
 * sheets, cells, number formats and raw package parts with expected values. The tests of record
 * exports put rows into the fixture database held by m_case, call exportBook with a selection and
 * open the result as XlsxContent. The statistics test instead hands its counts straight to
 * CountFile. The last two tests make an export fail and look at what is left in the folder. Since
 * m_case is built anew around each run, records and files of one test are not seen by the next.
 */
#include "db/detectdatadb.h"
#include "db/recordselection.h"
#include "db/timetext.h"
#include "export/countfile.h"
#include "export/recordfileexport.h"
#include "export/xlsxrecordwriter.h"
#include "export/xlsxtable.h"
#include "tests/support/directjob.h"
#include "tests/support/exportcase.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/xlsxcontent.h"

#include <QSqlError>
#include <QTranslator>
#include <QtTest>

#include <limits>

namespace {

using Record = FixtureDb::Record;
using Cell = XlsxContent::Cell;
using namespace FixturePeriod;

// The number format expected on time cells. Their stored value is a plain day count, so this
// format is what makes a spreadsheet show it as a date.
const QString DateTimeFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");

// Both ends are texts and must parse with TimeText::format(), or the period would hold invalid
// times. The start is 08:00 on the fixture day, as the day fraction .3333 in summarySheet shows,
// so records placed from nine o'clock on lie after it.
Period fixturePeriod()
{
    return Period(QDateTime::fromString(PeriodStart, TimeText::format()),
                  QDateTime::fromString(PeriodEnd, TimeText::format()));
}

// Builds a record with fixed measurements, so a test changes only the fields it is about. An
// offset of 0 means 09:00:00 and 60 means 09:01:00. productionCells compares these very numbers
// with the written cells, so changing one here means changing it there too.
Record record(int secondsAfterNine, const QVariant &model)
{
    Record r(timeAt(secondsAfterNine), model);
    // Kept as a fraction: the cell holds 0.9876 and its percent format shows 98.760%.
    r.correlate = 0.9876;
    r.detecttime = 1.25;
    r.diameter = 560;
    r.hight = 230.5;
    r.channel = 2;
    return r;
}

// English column titles, as a translation of the interface would give them.
class EnglishTitles : public QTranslator
{
public:
    // A null string tells Qt that this translator has no entry, and the source text is then used.
    // That is the result both for other contexts and for titles absent from the table, because
    // QHash::value gives a default QString for an unknown key.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "XlsxRecordWriter") != 0)
            return QString();
        static const QHash<QString, QString> english{
            {QStringLiteral("生产记录"), QStringLiteral("Production")},
            {QStringLiteral("时间"), QStringLiteral("Time")},
            {QStringLiteral("直径 (mm)"), QStringLiteral("Diameter (mm)")}};
        return english.value(QString::fromUtf8(source));
    }
    // A QTranslator with no loaded file reports itself empty, and installTranslator returns false
    // for an empty one. This override lets the installation succeed.
    bool isEmpty() const override { return false; }
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending.
class tst_XlsxFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so the rows of sheetSplit and
    // longText also start with a fresh case.
    void init();
    void cleanup();

    void productionCells();
    void summarySheet();
    void titlesInTheInterfaceLanguage();
    void sheetSplit_data();
    void sheetSplit();
    void longText_data();
    void longText();
    void thumbnails();
    void statisticsWorkbook();
    void missingFolderLeavesNoFile();
    void failedExportKeepsTheOldFile();

private:
    // Exports `selection` into `name` as a workbook with `sheetRows` rows a
    // sheet; whether the export said it was written.
    bool exportBook(const RecordSelection &selection, const QString &name,
                    int sheetRows = XlsxTable::SheetRows,
                    RecordColumns::Pictures pictures = RecordColumns::Pictures::Without);
    QString target(const QString &name) const { return m_case->target(name); }

    // Owns the database, the fixture that fills it and the folder that receives the files. It is
    // null outside the span from init to cleanup.
    std::unique_ptr<ExportCase> m_case;
};

void tst_XlsxFiles::init()
{
    m_case = std::make_unique<ExportCase>();
    QVERIFY(m_case->isValid());
}

void tst_XlsxFiles::cleanup()
{
    m_case.reset();
}

// Runs the same RecordFileExport for production and log selections, with the kind derived from the
// selection so that the two cannot disagree. The result is true only if the job ran and did not
// flag a failure, which is what the two failure tests rely on.
bool tst_XlsxFiles::exportBook(const RecordSelection &selection, const QString &name,
                               int sheetRows, RecordColumns::Pictures pictures)
{
    const auto kind = selection.records() == RecordSelection::Records::Production
        ? RecordFileExport::Production
        : RecordFileExport::Log;
    RecordFileExport file(kind, selection, target(name), RecordWriter::Format::Xlsx);
    // summarySheet looks for this title again on the second sheet.
    file.setText(QStringLiteral("标题"), QStringLiteral("username"));
    file.setThumbnails(pictures == RecordColumns::Pictures::With);
    // The factory supplies a writer with the row limit and picture setting of the test, which lets
    // a split be tried with three rows instead of a full sheet. Both values are captured by copy.
    // The picture choice goes to the export above and to the writer here, and the two must agree.
    file.setWriterFactory([sheetRows, pictures](RecordFileExport::Kind kind, const QString &path,
                                                const RecordWriter::Heading &heading) {
        return std::make_unique<XlsxRecordWriter>(kind, path, heading, sheetRows, pictures);
    });
    DirectJob job(m_case->db.get());
    return job.run(file) && !job.failed;
}

void tst_XlsxFiles::productionCells()
{
    m_case->fixture.addRecord(record(0, QStringLiteral("A123")));
    m_case->fixture.addRecord(record(60, QStringLiteral("=cmd|' /C calc'!A0")));
    // One record collects the awkward values: an infinity, a text that is no number, a number
    // given as text, and a null variant of type double, which stands for NULL.
    Record odd = record(120, QStringLiteral("B"));
    odd.correlate = std::numeric_limits<double>::infinity();
    odd.diameter = QStringLiteral("n/a");
    odd.hight = QStringLiteral("12.5");
    odd.detecttime = QVariant(QVariant::Double);
    m_case->fixture.addRecord(odd);
    QVERIFY(exportBook(RecordSelection::production(fixturePeriod()), QStringLiteral("p.xlsx")));

    const XlsxContent book(target(QStringLiteral("p.xlsx")));
    QVERIFY(book.isValid());
    // The records come first and the filter conditions last. Later checks address sheets by this
    // order, index 0 being the first sheet of records.
    QCOMPARE(book.sheetNames(), QStringList({QStringLiteral("生产记录"), QStringLiteral("筛选条件")}));
    const QStringList titles{QStringLiteral("序号"),         QStringLiteral("时间"),
                             QStringLiteral("匹配型号"),     QStringLiteral("相似度"),
                             QStringLiteral("消耗时间 (s)"), QStringLiteral("直径 (mm)"),
                             QStringLiteral("厚度 (mm)"),    QStringLiteral("通道")};
    for (int column = 0; column < titles.size(); ++column)
        QCOMPARE(book.cell(0, QChar('A' + column) + QStringLiteral("1")).value, titles.at(column));
    QCOMPARE(book.frozenAt(0), QStringLiteral("A2"));
    // The filter covers the header and the three records, rows 1 to 4, across the eight titles A
    // to H.
    QCOMPARE(book.autoFilter(0), QStringLiteral("A1:H4"));

    // Compares type, value and format of one cell on the first sheet. An empty type means a
    // number. QVERIFY2 returns from the lambda only, so after a mismatch the test is marked as
    // failed but the remaining cells are still checked.
    const auto expect = [&book](const QString &reference, const QString &type,
                                const QString &value, const QString &format) {
        const Cell cell = book.cell(0, reference);
        QVERIFY2(cell.type == type && cell.value == value && cell.format == format,
                 qPrintable(QStringLiteral("%1: %2 %3 %4")
                                .arg(reference, cell.type, cell.value, cell.format)));
    };
    expect(QStringLiteral("A2"), QString(), QStringLiteral("1"), QStringLiteral("0"));
    // 2024-05-06 09:00:00 counted in days from 1900 as a spreadsheet counts.
    expect(QStringLiteral("B2"), QString(), QStringLiteral("45418.375"), DateTimeFormat);
    expect(QStringLiteral("C2"), QStringLiteral("inlineStr"), QStringLiteral("A123"), QString());
    // The stored value stays the fraction; multiplying it by 100 is left to the percent format.
    expect(QStringLiteral("D2"), QString(), QStringLiteral("0.9876"), QStringLiteral("0.000%"));
    expect(QStringLiteral("E2"), QString(), QStringLiteral("1.25"), QStringLiteral("0.000"));
    expect(QStringLiteral("F2"), QString(), QStringLiteral("560"), QStringLiteral("0.000"));
    expect(QStringLiteral("H2"), QString(), QStringLiteral("2"), QStringLiteral("0"));
    // A formula-looking model is a string cell, never a formula.
    expect(QStringLiteral("C3"), QStringLiteral("inlineStr"), QStringLiteral("=cmd|' /C calc'!A0"),
           QString());
    QVERIFY(!book.part(QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>"));
    // An infinity and a NULL leave their cells empty; a text that is no
    // number stays text, one that is a number becomes one.
    QVERIFY(book.cell(0, QStringLiteral("D4")).value.isEmpty());
    QVERIFY(book.cell(0, QStringLiteral("E4")).value.isEmpty());
    expect(QStringLiteral("F4"), QStringLiteral("inlineStr"), QStringLiteral("n/a"), QString());
    expect(QStringLiteral("G4"), QString(), QStringLiteral("12.5"), QStringLiteral("0.000"));
}

// Checks the second sheet, which states the conditions of the export and its totals. Of three
// records the model filter keeps the two named A, and one of these has two values that are not
// finite.
void tst_XlsxFiles::summarySheet()
{
    m_case->fixture.addRecord(record(0, QStringLiteral("A")));
    Record infinite = record(60, QStringLiteral("A"));
    infinite.correlate = -std::numeric_limits<double>::infinity();
    infinite.diameter = std::numeric_limits<double>::infinity();
    m_case->fixture.addRecord(infinite);
    m_case->fixture.addRecord(record(120, QStringLiteral("B")));
    // The shift hours narrow the period to 08:00 to 16:00, which keeps the records just after nine
    // and puts a shift line on the summary sheet.
    Period shift(fixturePeriod().start(), fixturePeriod().end(), ShiftHours(QTime(8, 0), QTime(16, 0)));
    QVERIFY(exportBook(RecordSelection::production(shift, QStringLiteral("A")),
                       QStringLiteral("s.xlsx")));

    const XlsxContent book(target(QStringLiteral("s.xlsx")));
    // The header plus the two records of model A; the record of model B is filtered out.
    QCOMPARE(book.rowCount(0), 3);
    // Expected lines, keyed by the label in column A. The count of non-numeric values is 2 because
    // it counts cells, not records: the negative and the positive infinity sit in the same record.
    const QHash<QString, Cell> expected{
        {QStringLiteral("标题"), Cell{QStringLiteral("inlineStr"), QStringLiteral("标题"), QString()}},
        {QStringLiteral("开始时间"), Cell{QString(), QStringLiteral("45418.333333333336"), DateTimeFormat}},
        {QStringLiteral("班次"), Cell{QStringLiteral("inlineStr"), QStringLiteral("08:00:00-16:00:00"), QString()}},
        {QStringLiteral("型号"), Cell{QStringLiteral("inlineStr"), QStringLiteral("A"), QString()}},
        {QStringLiteral("记录数"), Cell{QString(), QStringLiteral("2"), QStringLiteral("0")}},
        {QStringLiteral("非数值（留空）"), Cell{QString(), QStringLiteral("2"), QStringLiteral("0")}},
    };
    QSet<QString> seen;
    // Lines are found by label, so their position may change and lines with other labels are
    // skipped. Skipping alone would let a missing line pass, hence the set of labels seen, whose
    // size is compared at the end.
    for (int row = 1; row <= book.rowCount(1); ++row) {
        const QString label = book.cell(1, QStringLiteral("A%1").arg(row)).value;
        if (!expected.contains(label))
            continue;
        const Cell value = book.cell(1, QStringLiteral("B%1").arg(row));
        const Cell want = expected.value(label);
        // Only the first 12 characters of the expected value have to match. For the start time
        // that is 45418.333333, since 08:00 is a third of a day and the last digits of such a
        // fraction depend on rounding.
        QVERIFY2(value.type == want.type && value.value.startsWith(want.value.left(12))
                     && value.format == want.format,
                 qPrintable(label + QStringLiteral(": ") + value.type + QLatin1Char(' ')
                            + value.value + QLatin1Char(' ') + value.format));
        seen.insert(label);
    }
    QCOMPARE(seen.size(), expected.size());
}

void tst_XlsxFiles::titlesInTheInterfaceLanguage()
{
    m_case->fixture.addRecord(record(0, QStringLiteral("A")));
    EnglishTitles english;
    QVERIFY(QCoreApplication::installTranslator(&english));
    // The result is kept and checked only after the translator is removed, because a failing
    // QVERIFY leaves the function at once.
    const bool written = exportBook(RecordSelection::production(fixturePeriod()),
                                    QStringLiteral("en.xlsx"));
    QCoreApplication::removeTranslator(&english);
    QVERIFY(written);

    const XlsxContent book(target(QStringLiteral("en.xlsx")));
    QCOMPARE(book.sheetNames().value(0), QStringLiteral("Production"));
    QCOMPARE(book.cell(0, QStringLiteral("B1")).value, QStringLiteral("Time"));
    QCOMPARE(book.cell(0, QStringLiteral("F1")).value, QStringLiteral("Diameter (mm)"));
    // A title without a translation keeps its source text.
    QCOMPARE(book.cell(0, QStringLiteral("C1")).value, QStringLiteral("匹配型号"));
}

// sheetRows includes the header, so a limit of 3 leaves room for 2 records. Three records
// therefore give sheets of 3 and 2 rows, and six fill three sheets exactly without an empty
// fourth. With no records there is still one sheet holding the header.
void tst_XlsxFiles::sheetSplit_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("sheetRows");
    QTest::addColumn<QList<int>>("rowsPerSheet");   // header row included

    QTest::newRow("none") << 0 << 3 << QList<int>{1};
    QTest::newRow("fits one sheet") << 2 << 3 << QList<int>{3};
    QTest::newRow("one over") << 3 << 3 << QList<int>{3, 2};
    QTest::newRow("fills three") << 6 << 3 << QList<int>{3, 3, 3};
    // Puts the end of a chunk inside a sheet. The expected rows hold 399 + 399 + 207 = 1005
    // records, so they fit a ChunkSize of 1000 and have to be worked out again if that constant
    // changes.
    QTest::newRow("across chunks") << RecordFileExport::ChunkSize + 5 << 400
                                   << QList<int>{400, 400, 208};
}

void tst_XlsxFiles::sheetSplit()
{
    QFETCH(int, records);
    QFETCH(int, sheetRows);
    QFETCH(QList<int>, rowsPerSheet);

    // The records are one second apart, so each has its own time.
    QVERIFY(m_case->fixture.addRecords(records, [](int i) { return record(i, QStringLiteral("A")); }));
    QVERIFY(exportBook(RecordSelection::production(fixturePeriod()), QStringLiteral("split.xlsx"),
                       sheetRows));

    const XlsxContent book(target(QStringLiteral("split.xlsx")));
    // The extra sheet is the one with the filter conditions, which is not repeated per split.
    QCOMPARE(book.sheetNames().size(), rowsPerSheet.size() + 1);
    // Runs on across the sheets and is compared with column A, whose numbering must not restart on
    // a new sheet. After the loop it equals the number of records found.
    int number = 0;
    for (int sheet = 0; sheet < rowsPerSheet.size(); ++sheet) {
        QCOMPARE(book.rowCount(sheet), rowsPerSheet.at(sheet));
        QCOMPARE(book.cell(sheet, QStringLiteral("A1")).value, QStringLiteral("序号"));
        QCOMPARE(book.frozenAt(sheet), QStringLiteral("A2"));
        QCOMPARE(book.autoFilter(sheet), QStringLiteral("A1:H%1").arg(rowsPerSheet.at(sheet)));
        // The records go on where the sheet before ended, none twice or lost.
        for (int row = 2; row <= rowsPerSheet.at(sheet); ++row)
            QCOMPARE(book.cell(sheet, QStringLiteral("A%1").arg(row)).value.toInt(), ++number);
    }
    QCOMPARE(number, records);
}

// Tests both sides of the cell limit: a text of exactly CellText characters stays whole, and one
// character more is cut.
void tst_XlsxFiles::longText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written");   // "*" for the message as it is

    // Each of these characters takes three bytes in UTF-8, so this row also shows that the limit
    // counts characters and not bytes.
    const QString whole = QString(XlsxTable::CellText, QChar(0x544a));
    QTest::newRow("as long as a cell holds") << whole << QStringLiteral("*");
    const QString tooLong = QString(XlsxTable::CellText + 1, QLatin1Char('x'));
    // The note gives the original length, CellText + 1, as a literal, which ties it to a CellText
    // of 32767. It counts towards the limit itself: being 20 characters long, it leaves 32747 of
    // the original text in front of it.
    const QString note = QStringLiteral("…（已截断，原文共 32768 个字符）");
    QTest::newRow("one over")
        << tooLong << tooLong.left(XlsxTable::CellText - note.size()) + note;
}

// Goes through the log export, where the message is in column C and the first entry in row 2.
void tst_XlsxFiles::longText()
{
    QFETCH(QString, message);
    QFETCH(QString, written);

    m_case->fixture.addLog(0, message, timeAt(0));
    QVERIFY(exportBook(RecordSelection::log(fixturePeriod(), 0), QStringLiteral("log.xlsx")));
    const XlsxContent book(target(QStringLiteral("log.xlsx")));
    const Cell cell = book.cell(0, QStringLiteral("C2"));
    QCOMPARE(cell.type, QStringLiteral("inlineStr"));
    // Compared before the contents, so a wrong length is reported as two numbers rather than two
    // very long texts.
    QCOMPARE(cell.value.size(), qMin(message.size(), int(XlsxTable::CellText)));
    QCOMPARE(cell.value, written == QLatin1String("*") ? message : written);
}

// Each record with a picture gets its thumbnail in a column of its own, in
// its row; the other cells are those of a workbook without thumbnails.
void tst_XlsxFiles::thumbnails()
{
    // A wide picture, a tall one in PNG, no picture at all, and bytes that are no image. Only the
    // first two can give a thumbnail; the other two records must still be exported with their
    // rows.
    const QVector<QVariant> pictures{FixtureDb::image(QSize(640, 480)),
                                     FixtureDb::image(QSize(40, 200), Qt::red, "PNG"), QVariant(),
                                     QByteArray("no picture")};
    for (int i = 0; i < pictures.size(); ++i) {
        Record r = record(i, i == 1 ? QStringLiteral("=1+1") : QStringLiteral("A"));
        r.pic = pictures.at(i);
        m_case->fixture.addRecord(r);
    }
    const RecordSelection selection = RecordSelection::production(fixturePeriod());
    // The same selection is exported twice, and the workbook without pictures serves as the
    // reference for columns A to H.
    QVERIFY(exportBook(selection, QStringLiteral("plain.xlsx")));
    QVERIFY(exportBook(selection, QStringLiteral("pictures.xlsx"), XlsxTable::SheetRows,
                       RecordColumns::Pictures::With));

    const XlsxContent plain(target(QStringLiteral("plain.xlsx")));
    const XlsxContent book(target(QStringLiteral("pictures.xlsx")));
    QVERIFY(book.isValid());
    QCOMPARE(book.cell(0, QStringLiteral("I1")).value, QStringLiteral("缩略图"));
    QCOMPARE(book.autoFilter(0), QStringLiteral("A1:I5"));
    QCOMPARE(book.frozenAt(0), QStringLiteral("A2"));
    // Reduces the type to text or number. The two workbooks may store text in different ways, so
    // their exact cell types are not compared.
    const auto isText = [](const Cell &cell) { return !cell.type.isEmpty(); };
    for (int row = 1; row <= 5; ++row) {
        for (char column = 'A'; column <= 'H'; ++column) {
            const QString reference = QChar(column) + QString::number(row);
            const Cell before = plain.cell(0, reference);
            const Cell after = book.cell(0, reference);
            QVERIFY2(after.value == before.value && after.format == before.format
                         && isText(after) == isText(before),
                     qPrintable(reference + QLatin1Char(' ') + after.value));
        }
    }
    QVERIFY(!book.part(QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>"));

    // Two pictures, fitted into the thumbnail's box with their aspect kept,
    // anchored in the column after the channel, in the rows of their records.
    const QVector<QSize> sizes{QSize(96, 72), QSize(14, 72)};
    // 640 x 480 scaled by 0.15 gives 96 x 72. 40 x 200 is limited by its height: scaled by 0.36 it
    // gives 14.4 x 72, and the width becomes 14. Media files are numbered from 1, hence i + 1.
    for (int i = 0; i < sizes.size(); ++i) {
        const QImage image = QImage::fromData(book.part(QStringLiteral("xl/media/image%1.png").arg(i + 1)));
        QCOMPARE(image.size(), sizes.at(i));
    }
    // No third media file: the NULL and the unreadable bytes add nothing.
    QVERIFY(book.part(QStringLiteral("xl/media/image3.png")).isEmpty());
    // Anchors count from 0, unlike cell references: column 8 is I, and rows 1 and 2 are sheet rows
    // 2 and 3, the first two records.
    const QByteArray drawing = book.part(QStringLiteral("xl/drawings/drawing1.xml"));
    QCOMPARE(drawing.count("<xdr:pic>"), 2);
    for (const QByteArray &row : {QByteArray("1"), QByteArray("2")})
        QVERIFY(drawing.contains("<xdr:from><xdr:col>8</xdr:col><xdr:colOff>19050</xdr:colOff><xdr:row>"
                                 + row + "</xdr:row>"));
    // The rows are tall enough for a thumbnail.
    QVERIFY(book.part(QStringLiteral("xl/worksheets/sheet1.xml")).contains("<row r=\"2\" spans=\"1:9\" ht=\"57\" customHeight=\"1\">"));
}

// Covers the workbook of counts per model, which is written from a ready list and needs neither
// exportBook nor records in the database.
void tst_XlsxFiles::statisticsWorkbook()
{
    const CountFile counts(fixturePeriod(), QString(),
                           {{QStringLiteral("=SUM(A1:A9)"), 3}, {QStringLiteral("A"), 2}});
    const QString path = target(QStringLiteral("count.xlsx"));
    QVERIFY(counts.write(path));

    const XlsxContent book(path);
    QCOMPARE(book.sheetNames(), QStringList({QStringLiteral("生产统计"), QStringLiteral("筛选条件")}));
    // One header and three models, the third being the added "NG".
    QCOMPARE(book.autoFilter(0), QStringLiteral("A1:C4"));
    // Sorted as the table shows them; "NG" is listed though it counted nothing.
    const QStringList models{QStringLiteral("=SUM(A1:A9)"), QStringLiteral("A"), QStringLiteral("NG")};
    const QStringList numbers{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("0")};
    // Models start in row 2 below the header, hence row + 2. The model that looks like a formula
    // must come back as an inline string here too.
    for (int row = 0; row < models.size(); ++row) {
        const Cell model = book.cell(0, QStringLiteral("B%1").arg(row + 2));
        QCOMPARE(model.type, QStringLiteral("inlineStr"));
        QCOMPARE(model.value, models.at(row));
        QCOMPARE(book.cell(0, QStringLiteral("C%1").arg(row + 2)).value, numbers.at(row));
    }
    QVERIFY(!book.part(QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>"));
    // The total on the summary sheet is 3 + 2 = 5; "NG" adds 0.
    QCOMPARE(book.cell(1, QStringLiteral("A5")).value, QStringLiteral("总数"));
    QCOMPARE(book.cell(1, QStringLiteral("B5")).value, QStringLiteral("5"));
}

// The export must report failure when the target's folder does not exist, and must not create that
// folder on the way.
void tst_XlsxFiles::missingFolderLeavesNoFile()
{
    m_case->fixture.addRecord(record(0, QStringLiteral("A")));
    QVERIFY(!exportBook(RecordSelection::production(fixturePeriod()),
                        QStringLiteral("missing/p.xlsx")));
    QVERIFY(!QFileInfo::exists(target(QStringLiteral("missing"))));
}

// An existing file may be replaced only by a complete export. After a failure it must hold its old
// bytes.
void tst_XlsxFiles::failedExportKeepsTheOldFile()
{
    const QString path = target(QStringLiteral("old.xlsx"));
    QVERIFY(ExportedFile::write(path, "the old file"));
    // Records that cannot be read: the export fails after it has made its file.
    QVERIFY(m_case->fixture.database().exec(QStringLiteral("drop table wftable")).lastError().type()
            == QSqlError::NoError);
    QVERIFY(!exportBook(RecordSelection::production(fixturePeriod()), QStringLiteral("old.xlsx")));
    QCOMPARE(ExportedFile::bytes(path), QByteArray("the old file"));
    // The listing also shows that no visible partial file is left beside the old one.
    QCOMPARE(QDir(m_case->files.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xlsx")});
}

// Creates a QCoreApplication, which the translator test needs; reading images through QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(tst_XlsxFiles)
#include "tst_xlsxfiles.moc"
