// The tolerance file: what is written is read back as it was, and a file
// that is missing, garbage or inconsistent is refused with its line and
// reason, leaving the tolerances in use as they were.
#include "quality/tolerancetable.h"

#include <QtTest>
#include <QTemporaryDir>

namespace {

// Names the nine columns in file order. The bad rows below are put under this header, so a row
// that should pass the field count needs eight commas.
const QString Header = QStringLiteral(
    "model,measure,nominal,lower,upper,baseline_start,baseline_end,baseline_centre,baseline_sigma");

// Without a fourth argument the entry holds a tolerance but no baseline, one of the two
// half-filled shapes that the round trip covers.
ToleranceEntry entryOf(const QString &model, QualityMeasure::Kind measure, const Tolerance &tolerance,
                       const std::optional<Baseline> &baseline = std::nullopt)
{
    return {model, QualityMeasure(measure), tolerance, baseline};
}

} // namespace

class TestToleranceFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writtenIsReadBack();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void missingFile();
    void modelsNoLongerListed();

private:
    QString writeFile(const QByteArray &content) const;
    ToleranceTable known() const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

// Qt Test calls this before each test function and again before each data row. Replacing the
// pointer deletes the folder before it, so a file written by one row can't be found by the next.
void TestToleranceFile::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Names that need quotes or look like formulas, a tolerance without a
// baseline, a baseline without a tolerance, and values that need all their
// digits come back unchanged.
void TestToleranceFile::writtenIsReadBack()
{
    // The entry that known() supplies is the case of a tolerance without a baseline.
    ToleranceTable table = known();
    table.set(entryOf(QStringLiteral("=SUM(A1)"), QualityMeasure::Height, Tolerance()
                      , Baseline(QDateTime(QDate(2024, 5, 1), QTime(6, 0)),
                                 QDateTime(QDate(2024, 5, 7), QTime(5, 59, 59)), 215.125, 0.3)));
    // The upper limit is the next double above 2 and needs 17 significant digits: written with 15
    // it would come back as plain 2. The name holds both quotes and a comma, so it has to be
    // quoted and its own quotes escaped.
    table.set(entryOf(QStringLiteral("型号 \"B\", 2"), QualityMeasure::InspectionTime,
                      Tolerance(1.25, 0.1, 2.0000000000000004)));
    const QString path = m_folder->filePath(QStringLiteral("out.csv"));
    QString problem;
    QVERIFY2(table.write(path, problem), qPrintable(problem));
    // A table of its own, so that whatever it holds afterwards can only have come from the file.
    ToleranceTable read;
    QVERIFY2(read.read(path, problem), qPrintable(problem));
    // The loop only looks up entries that were written; this count is what catches extra ones in
    // the file.
    QCOMPARE(read.entries().size(), table.entries().size());
    for (int i = 0; i < table.entries().size(); ++i) {
        const ToleranceEntry &written = table.entries().at(i);
        // Looked up by model and measure instead of by position, so the order of lines in the file
        // is free to change.
        const ToleranceEntry again = read.entry(written.model, written.measure);
        QCOMPARE(again.model, written.model);
        QCOMPARE(again.tolerance, written.tolerance);
        QCOMPARE(again.baseline.has_value(), written.baseline.has_value());
        // Both sides can be dereferenced here: a failed QCOMPARE above would have left the
        // function already.
        if (written.baseline)
            QCOMPARE(*again.baseline, *written.baseline);
    }
}

void TestToleranceFile::badInputIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QByteArray header = Header.toUtf8() + '\n';
    // The explicit length keeps the two zero bytes at the end, which a plain C string would lose.
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << QStringLiteral("不是公差文件");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("不是公差文件");
    QTest::newRow("lower above upper")
        << header + "A,diameter,432,433,431,,,,\n" << QStringLiteral("第 2 行：下限 433 高于上限 431");
    QTest::newRow("nominal outside")
        << header + "A,diameter,440,431,433,,,,\n" << QStringLiteral("第 2 行：名义值");
    QTest::newRow("not a number")
        << header + "A,diameter,432,abc,433,,,,\n" << QStringLiteral("abc 不是数字");
    QTest::newRow("unknown measure")
        << header + "A,weight,432,431,433,,,,\n" << QStringLiteral("未知的测量项 weight");
    QTest::newRow("short line")
        << header + "A,diameter,432,431,433\n" << QStringLiteral("应有 9 个字段，却有 5 个");
    // The quote opens before A and nothing closes it, so the commas after it don't separate
    // fields.
    QTest::newRow("open quote")
        << header + "\"A,diameter,432,431,433,,,,\n" << QStringLiteral("引号未闭合");
    QTest::newRow("empty model") << header + ",diameter,432,431,433,,,,\n"
                                 << QStringLiteral("型号为空");
    // The start and the centre are given, the end and the sigma are blank: a baseline is taken
    // whole or not at all.
    QTest::newRow("baseline half set")
        << header + "A,diameter,432,431,433,2024-05-01 06:00:00,,432,\n"
        << QStringLiteral("基准不完整或无效");
    QTest::newRow("baseline without spread")
        << header + "A,diameter,432,431,433,2024-05-01 06:00:00,2024-05-02 06:00:00,432,0\n"
        << QStringLiteral("基准不完整或无效");
    QTest::newRow("bad line after good ones")
        << header + "B,height,215,214,216,,,,\n\nB,score,90,80,100,,,,\nB,time,1,2,3,,,,\n"
        << QStringLiteral("第 5 行");
}

// A refused file changes nothing of the table in use.
void TestToleranceFile::badInputIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // Several bad rows name model A as well, so the table starts with A's good values to show
    // whether a refused line replaced them.
    ToleranceTable table = known();
    QString problem;
    QVERIFY(!table.read(writeFile(content), problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    // In the row with good lines before the bad one, taking lines over as they are read would
    // leave three entries here instead of one.
    QCOMPARE(table.entries().size(), known().entries().size());
    QCOMPARE(table.entry(QStringLiteral("A"), QualityMeasure(QualityMeasure::Diameter)).tolerance,
             Tolerance(432, 431, 433));
}

void TestToleranceFile::missingFile()
{
    ToleranceTable table = known();
    QString problem;
    const QString path = m_folder->filePath(QStringLiteral("none.csv"));
    QVERIFY(!table.read(path, problem));
    QVERIFY2(problem.contains(QStringLiteral("无法打开公差文件")) && problem.contains(path),
             qPrintable(problem));
    QCOMPARE(table.entries().size(), 1);
    // A folder that cannot hold the file is said too.
    QVERIFY(!table.write(m_folder->filePath(QStringLiteral("no/such/folder.csv")), problem));
    QVERIFY2(problem.contains(QStringLiteral("无法写入公差文件")), qPrintable(problem));
}

// An imported file's models that the model list no longer holds are left
// out and named; the others are taken.
void TestToleranceFile::modelsNoLongerListed()
{
    const QString path = writeFile(Header.toUtf8() + "\nA,diameter,432,431,433,,,,\n"
                                   "Gone,diameter,500,499,501,,,,\nGone,height,1,0,2,,,,\n");
    ToleranceTable table;
    QString problem;
    QStringList skipped;
    QVERIFY2(table.read(path, problem, {QStringLiteral("A"), QStringLiteral("B")}, &skipped),
             qPrintable(problem));
    // Two lines of the file name this model, yet it is listed once. B is allowed but has no line,
    // and isn't reported.
    QCOMPARE(skipped, QStringList{QStringLiteral("Gone")});
    QCOMPARE(table.entries().size(), 1);
    QCOMPARE(table.entries().at(0).model, QStringLiteral("A"));
}

// QVERIFY can't stand in a function that returns a value, so a failed write is only logged. The
// file is flushed and closed when `file` goes out of scope, before the caller opens the path.
QString TestToleranceFile::writeFile(const QByteArray &content) const
{
    const QString path = m_folder->filePath(QStringLiteral("in.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

ToleranceTable TestToleranceFile::known() const
{
    ToleranceTable table;
    table.set(entryOf(QStringLiteral("A"), QualityMeasure::Diameter, Tolerance(432, 431, 433)));
    return table;
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestToleranceFile)
#include "tst_tolerancefile.moc"
