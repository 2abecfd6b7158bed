// The PDF shift report: one A4 page holding the period, the shift, every
// model with its count, the total and the NG share, written whole or not at all.
#include "app/zrreport.h"
#include "db/productioncounts.h"
#include "stats/countcharts.h"
#include "stats/shiftreport.h"
#include "stats/statisticspage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/fixturedb.h"
#include "tests/support/englishtexts.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTranslator>

namespace {

using namespace FixturePeriod;

struct Entry
{
    QString model;
    QString hour;
    qint64 records;
};
using Entries = QVector<Entry>;

ProductionCounts countsOf(const Entries &entries)
{
    ProductionCounts counts;
    for (const Entry &entry : entries)
        counts.add(entry.model, entry.hour, entry.records);
    return counts;
}

// The output of a poppler tool run on `path`, empty when it failed.
QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's text in compatibility form: the CJK font shares some glyphs of
// ideographs with the Kangxi radicals, whose code points the extracted text
// then holds.
QString textOf(const QString &path)
{
    return popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path,
                                                        QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

bool shows(const QString &text, const QString &expected)
{
    return text.contains(expected.normalized(QString::NormalizationForm_KC));
}

QString infoOf(const QString &path)
{
    return popplerOutput(QStringLiteral("pdfinfo"), {path});
}

QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Whether `line` of the text shows `model` and `records` side by side.
bool showsCount(const QString &text, const QString &model, qint64 records)
{
    const QRegularExpression row(QStringLiteral("(^|\\s)%1\\s+%2(\\s|$)")
                                     .arg(QRegularExpression::escape(
                                         model.normalized(QString::NormalizationForm_KC)))
                                     .arg(records),
                                 QRegularExpression::MultilineOption);
    return row.match(text).hasMatch();
}

// Counts the fixture period on the window's statistics page; false when the
// count did not end.
bool countPeriod(zrReport &window)
{
    setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
    window.findChild<QPushButton *>("pushButton_Checkdata_Calculate")->click();
    const auto *page = window.findChild<StatisticsPage *>();
    return QTest::qWaitFor([page] { return !page->isCounting(); });
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the file the report replaces held.
const QByteArray OldReport("the report before");

} // namespace

Q_DECLARE_METATYPE(Entries)

class tst_ShiftReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageHoldsTheCounts_data();
    void pageHoldsTheCounts();
    void exportedFromThePage();
    void failureFromThePageIsReported();
    void printedFromThePage();
    void closedWhileWriting_data();
    void closedWhileWriting();
    void failedWriteLeavesNoFile();
    void stoppedWriteKeepsTheOldFile();
    void nothingToReportBeforeTheFirstResult();
};

void tst_ShiftReport::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed: run scripts/install-deps.sh");
}

void tst_ShiftReport::pageHoldsTheCounts_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("ngShare");

    QTest::newRow("models and NG")
        << Entries{{"A", "2024-05-06 09", 6}, {"NG", "2024-05-06 10", 2}, {"B", "2024-05-06 11", 8}}
        << "16" << "12.5%";
    QTest::newRow("empty model name")
        << Entries{{"", "2024-05-06 09", 3}, {"A", "2024-05-06 09", 1}} << "4" << "0.0%";
    Entries many;
    for (int model = 1; model <= 500; ++model)
        many.append({QStringLiteral("W%1").arg(model, 3, 10, QLatin1Char('0')),
                     "2024-05-06 12", model % 7 + 1});
    qint64 sum = 0;
    for (const Entry &entry : many)
        sum += entry.records;
    QTest::newRow("500 models") << many << QString::number(sum) << "0.0%";
    QTest::newRow("no records") << Entries{} << "0" << "0.0%";
}

// Every model of the table is on the page with its count, as are the
// period, the shift, the total and the NG share.
void tst_ShiftReport::pageHoldsTheCounts()
{
    QFETCH(Entries, entries);
    QFETCH(QString, total);
    QFETCH(QString, ngShare);
    const EnglishTexts english;
    QVERIFY(english.installed);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const ShiftReport report(at(PeriodStart), at(PeriodEnd), QStringLiteral("Early"),
                             countsOf(entries));
    QVERIFY(report.write(path));

    const QString info = infoOf(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QString text = textOf(path);
    QVERIFY(shows(text, PeriodStart));
    QVERIFY(shows(text, PeriodEnd));
    QVERIFY(shows(text, QStringLiteral("Shift: Early")));
    QVERIFY2(shows(text, QStringLiteral("Total: ") + total), qPrintable(text.left(400)));
    QVERIFY2(shows(text, QStringLiteral("NG share: ") + ngShare), qPrintable(text.left(400)));
    const ProductionCounts counts = countsOf(entries);
    for (auto it = counts.perModel().cbegin(); it != counts.perModel().cend(); ++it) {
        const QString label = it.key().isEmpty() ? QStringLiteral("(no model)") : it.key();
        QVERIFY2(showsCount(text, label, it.value()), qPrintable(label));
    }
    if (!counts.perModel().contains(QStringLiteral("NG")))
        QVERIFY(showsCount(text, QStringLiteral("NG"), 0));
    QCOMPARE(shows(text, CountCharts::emptyNote()), entries.isEmpty());
    // Text off the page is not extracted: both charts landed on it.
    QCOMPARE(shows(text, QStringLiteral("Records per model")), !entries.isEmpty());
    QCOMPARE(shows(text, QStringLiteral("Production per hour")), !entries.isEmpty());
}

// The page's button writes the report of the result shown, with the period
// and the shift it was counted for.
void tst_ShiftReport::exportedFromThePage()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(3, [](int index) { return FixtureDb::Record(timeAt(index), "K7"); }));
    QVERIFY(db.addRecords(1, [](int) { return FixtureDb::Record(timeAt(99), "NG"); }));
    const EnglishTexts english;
    QVERIFY(english.installed);
    zrReport window;
    QVERIFY(countPeriod(window));
    // A period shown after the run is not the one counted.
    setPagePeriod<StatisticsPage>(window, QStringLiteral("2024-01-01 00:00:00"), PeriodEnd);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shift.pdf"));
    ModalAnswer answer;
    answer.chooseFile(path).accept();
    auto *button = window.findChild<QPushButton *>("pushButton_SaveReport");
    button->click();
    // The file is written in the background, one report at a time.
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(answer.seen().size(), 2);
    QVERIFY(answer.seen().at(1).text.startsWith(QStringLiteral("Export completed<br>")));
    QVERIFY(answer.seen().at(1).text.contains(QStringLiteral(">%1</a>").arg(path)));
    QTRY_VERIFY(button->isEnabled());
    const QString text = textOf(path);
    QVERIFY(shows(text, PeriodStart));
    QVERIFY(!shows(text, QStringLiteral("2024-01-01")));
    QVERIFY(shows(text, QStringLiteral("Shift: Whole day")));
    QVERIFY(showsCount(text, QStringLiteral("K7"), 3));
    QVERIFY(showsCount(text, QStringLiteral("NG"), 1));
    QVERIFY(shows(text, QStringLiteral("Total: 4")));
    QVERIFY(shows(text, QStringLiteral("NG share: 25.0%")));
}

// A report that cannot be written, even one that fails at once, is told as
// failed and leaves no file.
// The print dialog's printer gets the same page as the file; a printer
// here is one that prints into a PDF file.
void tst_ShiftReport::printedFromThePage()
{
    zrReport window;
    QVERIFY(countPeriod(window));
    QTemporaryDir folder;
    const QString written = folder.filePath(QStringLiteral("written.pdf"));
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    ModalAnswer answer;
    answer.chooseFile(written).accept();
    window.findChild<QPushButton *>("pushButton_SaveReport")->click();
    QTRY_COMPARE(answer.seen().size(), 2);

    answer.answer([printed](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        QVERIFY(dialog);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(printed);
        // The dialog's own accept() would take the printer from its boxes.
        dialog->done(QDialog::Accepted);
    });
    window.findChild<QPushButton *>("pushButton_PrintReport")->click();
    QTRY_COMPARE(answer.seen().size(), 3);
    QCOMPARE(answer.seen().last().title, QStringLiteral("打印报告"));
    const QString text = textOf(printed);
    QVERIFY2(shows(text, PeriodStart), qPrintable(text.left(400)));
    QCOMPARE(text.simplified(), textOf(written).simplified());
}

void tst_ShiftReport::failureFromThePageIsReported()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(1, [](int) { return FixtureDb::Record(timeAt(0), "K7"); }));
    const EnglishTexts english;
    QVERIFY(english.installed);
    zrReport window;
    QVERIFY(countPeriod(window));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone/report.pdf"));
    ModalAnswer answer;
    window.findChild<StatisticsPage *>()->writeReport(path);
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().at(0).text, QStringLiteral("Export failed"));
    QCOMPARE(answer.seen().at(0).icon, QMessageBox::Warning);
    QTRY_VERIFY(window.findChild<QPushButton *>("pushButton_SaveReport")->isEnabled());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_ShiftReport::closedWhileWriting_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("closing");

    QTest::newRow("new file, window closed") << false << true;
    QTest::newRow("file replaced, window closed") << true << true;
    QTest::newRow("file replaced, window deleted") << true << false;
}

// Closing the window, or deleting it, while a report is written cancels the
// writer: the file is then the old one, or none, or else the whole new report,
// and no half-written file is left beside it.
void tst_ShiftReport::closedWhileWriting()
{
    QFETCH(bool, replacing);
    QFETCH(bool, closing);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(500, [](int index) {
        return FixtureDb::Record(timeAt(index * 60), QStringLiteral("W%1").arg(index));
    }));
    const EnglishTexts english;
    QVERIFY(english.installed);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shift.pdf"));
    if (replacing)
        QVERIFY(writeFile(path, OldReport));
    ModalAnswer answer;
    {
        zrReport window;
        window.show();
        QVERIFY(countPeriod(window));
        answer.chooseFile(path);
        window.findChild<QPushButton *>("pushButton_SaveReport")->click();
        if (closing)
            QVERIFY(window.close());
    }
    QCOMPARE(answer.pending(), 0);
    QStringList notices;
    for (const ModalAnswer::Seen &seen : answer.seen())
        notices << seen.text;
    QVERIFY(!notices.contains(QStringLiteral("Export failed")));
    // Nothing beside the report's own file, never a half-written one.
    const bool exists = QFileInfo::exists(path);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             exists ? QStringList{"shift.pdf"} : QStringList());
    QVERIFY(exists || !replacing);
    if (!exists || contentOf(path) == OldReport) {
        // A cancelled report says nothing.
        QVERIFY(!notices.contains(QStringLiteral("Export completed")));
        return;
    }
    // A report that was committed before the cancel came is whole, and said to be.
    QVERIFY(shows(textOf(path), QStringLiteral("Total: 500")));
    QCOMPARE(notices.last(), QStringLiteral("Export completed"));
}

void tst_ShiftReport::failedWriteLeavesNoFile()
{
    QTemporaryDir folder;
    const QString missingFolder = folder.filePath(QStringLiteral("gone/report.pdf"));
    const ShiftReport report(at(PeriodStart), at(PeriodEnd), QString(),
                             countsOf({{"A", "2024-05-06 09", 1}}));
    QVERIFY(!report.write(missingFolder));
    QVERIFY(!QFileInfo::exists(missingFolder));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // A folder in the file's place stays as it was.
    const QString taken = folder.filePath(QStringLiteral("taken.pdf"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken.pdf")));
    QVERIFY(!report.write(taken));
    QVERIFY(QFileInfo(taken).isDir());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"taken.pdf"});
}

// A writer stopped before its file is committed leaves the old file as it was.
void tst_ShiftReport::stoppedWriteKeepsTheOldFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    QVERIFY(writeFile(path, OldReport));
    const ShiftReport report(at(PeriodStart), at(PeriodEnd), QString(),
                             countsOf({{"A", "2024-05-06 09", 1}}));
    QVERIFY(!report.write(path, [] { return true; }));
    QCOMPARE(contentOf(path), OldReport);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"report.pdf"});
}

void tst_ShiftReport::nothingToReportBeforeTheFirstResult()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    ModalAnswer answer;
    window.findChild<QPushButton *>("pushButton_SaveReport")->click();
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().at(0).text, QStringLiteral("没有数据，请重新查询"));
}

QTEST_MAIN(tst_ShiftReport)
#include "tst_shiftreport.moc"
