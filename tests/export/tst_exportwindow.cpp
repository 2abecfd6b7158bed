// The three export buttons of the real window: the check for something to
// export, the save dialog, the files of the results shown, and the prompt
// that tells the operator how the export went.
#include "app/zrreport.h"
#include "export/exportoutcome.h"
#include "export/recordexport.h"
#include "tests/browse/boundpicker.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "stats/statisticspage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"
#include "tests/support/xlsxcontent.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeView>

namespace {

using namespace FixturePeriod;

// Stores one record whose measurements are the same in each call, because the expected files spell
// them out: 0.9 is read back as 90.000%, 1.5 as 1.500, 432 as 432.000 and 215 as 215.000. Changing
// a number here means changing those texts as well. The model is a QVariant so that a test can
// also store NULL.
void addRecord(FixtureDb &db, const QVariant &model, const QString &time)
{
    FixtureDb::Record record;
    record.time = time;
    record.model = model;
    record.correlate = 0.9;
    record.detecttime = 1.5;
    record.diameter = 432;
    record.hight = 215;
    // QVERIFY returns from this helper only: a failed insert marks the test as failed, but the
    // calling test runs on.
    QVERIFY(db.addRecord(record) > 0);
}

// What the save dialog offered when it was shown.
struct SaveDialog
{
    QString title;
    QString fileName;
    QString folder;
    QStringList filters;
    bool savesAnyFile = false;
    QSize size;
    // Stays 0 unless the caller says how many entries the folder holds, since only then does
    // recordOffer measure the list.
    int entriesShown = 0;       // rows of the file list that fit its viewport
    bool showsFileName = false; // the name edit holds the proposed name whole
};

const QString AppendQuestion = QStringLiteral("文件已存在，统计结果将追加到文件末尾。是否继续？");

// Entries of the folder the dialog shows; waits until its list holds them.
int entriesShown(QFileDialog *dialog, int entries)
{
    // Qt's own dialog names its detailed list "treeView"; without that view the result is 0. The
    // dialog's file model fills in the background, so the row count is polled, and a list that
    // stays short until the wait times out also counts as 0.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= entries; }))
        return 0;
    // Whole rows only: a viewport 250 pixels high with rows of 20 gives 12, not 12.5. A height of
    // zero or less, as for a list without rows, gives 0 instead of being divided by.
    const int row = view->sizeHintForRow(0);
    return row > 0 ? view->viewport()->height() / row : 0;
}

bool showsName(QFileDialog *dialog)
{
    // The edit is looked up by the name Qt gives it in its own dialog. The text must be strictly
    // narrower than the edit's contents, so a name that just fills the width does not count as
    // shown whole.
    const auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit && edit->isVisible()
        && edit->fontMetrics().horizontalAdvance(edit->text()) < edit->contentsRect().width();
}

// Records what the save dialog offers and cancels it; `entries` is the
// number of entries of the folder it opens in.
ModalAnswer::Answer recordOffer(SaveDialog &offered, int entries = 0)
{
    // The answer keeps a reference to `offered`, which therefore has to outlive the ModalAnswer
    // that holds this function; `entries` is copied.
    return [&offered, entries](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            offered.title = dialog->windowTitle();
            offered.fileName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            offered.folder = dialog->directory().absolutePath();
            offered.filters = dialog->nameFilters();
            offered.savesAnyFile = dialog->acceptMode() == QFileDialog::AcceptSave
                && dialog->fileMode() == QFileDialog::AnyFile;
            offered.size = dialog->size();
            offered.entriesShown = entries > 0 ? entriesShown(dialog, entries) : 0;
            offered.showsFileName = showsName(dialog);
        }
        // Whatever was opened is closed, even if it is no file dialog, so that the click that
        // opened it can return. In that case `offered` keeps its defaults and the caller's
        // comparisons fail.
        static_cast<QDialog *>(modal)->reject();
    };
}

// The window with its three pages set to one period, and the queries that
// fill them.
struct Pages
{
    // Holds the window by reference, so the window must be declared before its Pages and outlive
    // them. Setting the periods runs no query: a test calls query() for the page it wants filled,
    // and nothingToExport relies on the pages still being empty here.
    explicit Pages(zrReport &window)
        : window(window)
    {
        confirmBound(button("pushButton_Set2_Warning"));
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
    }

    QLabel *label(const char *name) const { return window.findChild<QLabel *>(name); }
    // Widgets are found by objectName, so the strings passed in must repeat the window's own names
    // letter for letter, odd spellings such as "SaveWaring" and "Wandring" included.
    QPushButton *button(const QString &name) const { return window.findChild<QPushButton *>(name); }

    // A view that was not found or has no model yet counts as empty, so that waiting on it ends in
    // a timeout and a failed test instead of a crash.
    static int rows(const QTableView *view)
    {
        return view && view->model() ? view->model()->rowCount() : 0;
    }

    // Runs the query of the page that `exportButton` belongs to and waits
    // until its result is shown.
    bool query(const QString &exportButton) const
    {
        // Maps an export button to the query button and the result table of its page. The click
        // only starts the query; the result is awaited at the end.
        QTableView *view = nullptr;
        if (exportButton == QLatin1String("pushButton_SaveHistory")) {
            button("pushButton_Checkdata")->click();
            view = window.findChild<QTableView *>("tableView_checkShengchang");
        } else if (exportButton == QLatin1String("pushButton_SaveWaring")) {
            button("pushButton_Wandring")->click();
            view = window.findChild<QTableView *>("tableView_TWarning");
        } else {
            // Any other button ends up here, not just the statistics export: the report row of
            // saveDialog_data passes pushButton_SaveReport and needs the same counts on show.
            button("pushButton_Checkdata_Calculate")->click();
            view = window.findChild<QWidget *>("scrollArea")->findChild<QTableView *>();
        }
        // The result counts as shown once the table has a row. A query that finds nothing
        // therefore times out and returns false, and a second query of the same page could be
        // satisfied by the rows of the first; tests that need other filters change them after this
        // call without querying again.
        return QTest::qWaitFor([view] { return rows(view) > 0; });
    }

    // Presses an export button and cancels the save dialog it opens.
    SaveDialog offer(const QString &exportButton, int entries = 0) const
    {
        // Declared before `answer`, whose function writes into it, and so destroyed after it.
        SaveDialog offered;
        ModalAnswer answer;
        answer.answer(recordOffer(offered, entries));
        button(exportButton)->click();
        waitForWaitedJobs();
        // Exactly one modal window may have appeared. If none opened, or a message followed the
        // cancelled dialog, an empty SaveDialog is returned and the caller's comparison of title
        // or folder fails; this is how saveDialog checks that cancelling is silent.
        return answer.seen().size() == 1 ? offered : SaveDialog();
    }

    // Presses an export button, saves into a new file and reads it back.
    struct Export
    {
        int prompts = 0;
        QString text;   // the closing prompt
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString file;   // masked as by ExportedFile::masked
        QString path;   // where it was saved
    };
    Export exportFile(const QString &exportButton) const
    {
        // The folder is deleted when this method returns. The file is therefore read into the
        // result first, and `path` serves afterwards only for comparison with the text of the
        // prompt.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("export.csv"));
        ModalAnswer answer;
        // Two answers for two modal windows: the file dialog, then the closing message. The target
        // is new, so no question about an existing file is expected between them, and callers
        // check that `prompts` is 2.
        answer.chooseFile(path).accept();
        button(exportButton)->click();
        waitForWaitedJobs();
        Export result;
        result.prompts = answer.seen().size();
        // Without any prompt there is no last element to read; `prompts` stays 0 and the caller's
        // check reports it.
        if (!answer.seen().isEmpty()) {
            result.text = answer.seen().constLast().text;
            result.icon = answer.seen().constLast().icon;
        }
        result.file = ExportedFile::masked(path);
        result.path = path;
        return result;
    }

    zrReport &window;
};

const QString History = QStringLiteral("pushButton_SaveHistory");
const QString Log = QStringLiteral("pushButton_SaveWaring");
const QString Statistics = QStringLiteral("pushButton_SaveCalculate");

// Records for all three pages inside the period.
void fillAllPages(FixtureDb &db)
{
    // The order matters to productionFilterChangedSinceTheQuery: A lies at the first second and B
    // at the next, so a period starting at timeAt(1) leaves A out.
    addRecord(db, QStringLiteral("A"), timeAt(0));
    addRecord(db, QStringLiteral("B"), timeAt(1));
    db.addLog(1, QStringLiteral("alarm"), timeAt(0));
}

} // namespace

// Each test puts a fixture database into the application's folder, then builds a real window,
// fills a page by its query and presses the export button while a ModalAnswer deals with the modal
// windows that open. The answers are queued before the click, because a modal window blocks the
// click until it is closed. What was seen is checked afterwards, together with the files on disk.
class tst_ExportWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingToExport_data();
    void nothingToExport();
    void saveDialog_data();
    void saveDialog();
    void saveDialogShowsNameAndADozenEntries();
    void saveDialogFolder_data();
    void saveDialogFolder();
    void saveDialogRemembersTheLastFolder();
    void productionFileOfTheQueryShown();
    void productionFilterChangedSinceTheQuery();
    void logFileOfTheQueryShown();
    void statisticsFileAppends_data();
    void statisticsFileAppends();
    void statisticsAppendQuestion_data();
    void statisticsAppendQuestion();
    void otherExportsAskToReplace_data();
    void otherExportsAskToReplace();
    void failedExportIsReported_data();
    void failedExportIsReported();
    void excelFilterWritesAWorkbook_data();
    void excelFilterWritesAWorkbook();
    void thumbnailsFromTheSaveDialog_data();
    void thumbnailsFromTheSaveDialog();

private:
    // A member, so that the folder HOME points to exists for as long as the tests run.
    QTemporaryDir m_home;
    QString m_documents;
};

// The documents folder lives in a home of the test's own.
void tst_ExportWindow::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Qt derives the documents folder from HOME and from user-dirs.dirs in the configuration
    // folder. XDG_CONFIG_HOME is unset as well, since otherwise a file of the real user could
    // still name a folder outside the temporary home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Must hold before any test runs: saveDialogFolder deletes the documents folder with
    // everything in it, which must never be the one of the user running the tests.
    QVERIFY(m_documents.startsWith(m_home.path()));
}

// An export remembers its folder in rimscan.ini; each test starts without.
void tst_ExportWindow::init()
{
    // The relative name means the current working directory. A folder remembered by one test would
    // otherwise be offered in the next, where saveDialog expects the documents folder.
    QFile::remove(QStringLiteral("rimscan.ini"));
    // Makes the folder again after the row of saveDialogFolder that removes it; mkpath also
    // succeeds when it is already there.
    QVERIFY(QDir().mkpath(m_documents));
}

void tst_ExportWindow::cleanup()
{
    QFile::remove(QStringLiteral("rimscan.ini"));
}

void tst_ExportWindow::nothingToExport_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("production") << History;
    QTest::newRow("log") << Log;
    QTest::newRow("statistics") << Statistics;
}

void tst_ExportWindow::nothingToExport()
{
    QFETCH(QString, button);
    // The database does hold records for all three pages, but no query is run: the export goes by
    // the result shown, not by what the database could deliver.
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);

    ModalAnswer answer;
    pages.button(button)->click();
    waitForWaitedJobs();
    // A single window means that the warning came instead of the save dialog, not after it.
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().at(0).text, QStringLiteral("没有数据，请重新查询"));
    QCOMPARE(answer.seen().at(0).icon, QMessageBox::Warning);
}

void tst_ExportWindow::saveDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("filters");

    const QStringList tables{"CSV (*.csv)", "Excel (*.xlsx)"};
    QTest::newRow("production") << History << "History_%1.csv" << tables;
    QTest::newRow("log") << Log << "WarnMessage_%1.csv" << tables;
    QTest::newRow("statistics") << Statistics << "Data_%1.csv" << tables;
    // The report is saved from the same counts as the statistics export, but is offered as PDF
    // only, under its own name.
    QTest::newRow("report") << QStringLiteral("pushButton_SaveReport") << "Report_%1.pdf"
                            << QStringList{"PDF (*.pdf)"};
}

// The dialog offers a dated name in the documents folder at first;
// cancelling it ends the export without a word.
void tst_ExportWindow::saveDialog()
{
    QFETCH(QString, button);
    QFETCH(QString, pattern);
    QFETCH(QStringList, filters);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(button));

    const SaveDialog offered = pages.offer(button);
    QCOMPARE(offered.title, QStringLiteral("另存为"));
    QCOMPARE(offered.fileName, pattern.arg(QDate::currentDate().toString("yyyy_MM_dd")));
    QCOMPARE(offered.folder, m_documents);
    QCOMPARE(offered.filters, filters);
    QVERIFY(offered.savesAnyFile);
}

// The dialog shows the proposed name whole and a dozen entries of a full
// folder, and fits a screen of 1024 x 600.
void tst_ExportWindow::saveDialogShowsNameAndADozenEntries()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    QTemporaryDir folder;
    // More files than the dozen asked for, so that waiting for all of them makes sure the list is
    // filled before its rows are measured.
    constexpr int Entries = 30;
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    for (int i = 0; i < Entries; ++i)
        QVERIFY(QFile(folder.filePath(QStringLiteral("old_%1.csv").arg(i))).open(QIODevice::WriteOnly));
    const IniFile ini("[General]\nexportFolder=" + QFile::encodeName(folder.path()) + "\n");
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(History));

    const SaveDialog offered = pages.offer(History, Entries);
    QCOMPARE(offered.folder, folder.path());
    QVERIFY2(offered.entriesShown >= 12, qPrintable(QString::number(offered.entriesShown)));
    QVERIFY(offered.showsFileName);
    // QWidget::size() leaves out the window frame, so the limit of 560 keeps 40 of the 600 pixels
    // free for it and whatever else is on the screen.
    QVERIFY2(offered.size.width() <= 1024 && offered.size.height() <= 560,
             qPrintable(QStringLiteral("%1 x %2").arg(offered.size.width()).arg(offered.size.height())));
}

void tst_ExportWindow::saveDialogFolder_data()
{
    // The rows use placeholders because the folders' real paths are known only when the test runs.
    QTest::addColumn<QString>("setting");  // exportFolder; "<temp>" for a folder that exists
    QTest::addColumn<bool>("documents");   // whether the documents folder exists
    QTest::addColumn<QString>("expected"); // "<temp>", "<documents>" or "<home>"

    QTest::newRow("last export's folder") << "<temp>" << true << "<temp>";
    QTest::newRow("no export yet") << "" << true << "<documents>";
    QTest::newRow("last folder gone") << "/no/such/folder" << true << "<documents>";
    // A path that exists but is no folder: a check for existence alone would accept it.
    QTest::newRow("a file, not a folder") << "/dev/null" << true << "<documents>";
    QTest::newRow("no documents folder") << "" << false << "<home>";
}

void tst_ExportWindow::saveDialogFolder()
{
    QFETCH(QString, setting);
    QFETCH(bool, documents);
    QFETCH(QString, expected);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    QTemporaryDir folder;
    const QMap<QString, QString> paths{
        {"<temp>", folder.path()}, {"<documents>", m_documents}, {"<home>", m_home.path()}};
    // Text that is no placeholder is passed on as it stands: "<temp>" becomes the temporary
    // folder's path, while "/dev/null" and the empty setting remain what they are.
    const IniFile ini("[General]\nexportFolder=" + QFile::encodeName(paths.value(setting, setting)) + "\n");
    // Only the row without a documents folder gets here; init() makes the folder again for the
    // next one.
    if (!documents)
        QVERIFY(QDir(m_documents).removeRecursively());
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(Statistics));

    QCOMPARE(pages.offer(Statistics).folder, paths.value(expected));
}

// The folder of an export is the next dialog's, after a restart too; the
// other settings stay.
void tst_ExportWindow::saveDialogRemembersTheLastFolder()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    const IniFile ini("[General]\nlanguage=Chinese\n");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sub/export.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    {
        // The block ends this window's life before the next one is built, which stands for a
        // restart: the folder can then only come from what was stored. Within the block, a second
        // offer checks the same window without a restart.
        zrReport window;
        Pages pages(window);
        QVERIFY(pages.query(History));
        {
            // Gone before the next offer: two answers alive at once race for its dialog.
            ModalAnswer answer;
            answer.chooseFile(path).accept();
            pages.button(History)->click();
            waitForWaitedJobs();
            // The save dialog and the closing message; with fewer, the export would not have
            // finished and no folder could be expected to be remembered.
            QCOMPARE(answer.seen().size(), 2);
        }
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(pages.offer(History).folder, QFileInfo(path).path());
    }
    zrReport window;
    Pages pages(window);
    // Another page than the one that exported: the remembered folder is shared by the exports, not
    // kept for each button.
    QVERIFY(pages.query(Statistics));
    QCOMPARE(pages.offer(Statistics).folder, QFileInfo(path).path());
    // Read from the file itself, to show that storing the folder added to rimscan.ini instead of
    // writing it anew.
    QCOMPARE(QSettings(QStringLiteral("rimscan.ini"), QSettings::IniFormat).value("language").toString(),
             QStringLiteral("Chinese"));
}

void tst_ExportWindow::productionFileOfTheQueryShown()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // Added out of time order, so that the sorted file proves the ordering, and with a comma in
    // the model, which must come out in quotes as one field. The third record lies outside the
    // period and must be missing from both the rows and the total of 2.
    addRecord(db, QStringLiteral("B,2"), timeAt(2));
    addRecord(db, QStringLiteral("A"), timeAt(1));
    addRecord(db, QStringLiteral("A"), QStringLiteral("2024-05-06 20:00:01"));
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(History));
    // The label's text after the query is also the first line of the file, so it is kept for the
    // comparison below.
    const QString heading = pages.label("label_Tab2_Title")->text();
    QVERIFY(heading.contains(PeriodStart));

    const Pages::Export done = pages.exportFile(History);
    QCOMPARE(done.prompts, 2);
    // The notice names the file, as a link to its folder.
    QVERIFY(done.text.startsWith(QStringLiteral("数据导出完成<br>")));
    QVERIFY(done.text.contains(QDir::toNativeSeparators(done.path)));
    // The link leads to the folder, not the file, and is compared in fully encoded form, as
    // special characters in a path would otherwise differ from the text of the prompt.
    QVERIFY(done.text.contains(QStringLiteral("href=\"%1\"")
                                   .arg(QUrl::fromLocalFile(QFileInfo(done.path).absolutePath())
                                            .toString(QUrl::FullyEncoded))));
    QCOMPARE(done.icon, QMessageBox::Information);
    QCOMPARE(done.file, heading + QStringLiteral(
        "\n"
        "序号,时间,匹配型号,相似度,消耗时间,直径,厚度\n"
        "1,2024-05-06 09:00:01,A,90.000%,1.500,432.000,215.000\n"
        "2,2024-05-06 09:00:02,\"B,2\",90.000%,1.500,432.000,215.000\n"
        "总数,2\n"
        "时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

// The export writes the model and period of the query shown, whatever the
// boxes and labels say now.
void tst_ExportWindow::productionFilterChangedSinceTheQuery()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    window.findChild<QComboBox *>("comboBox_Model")->setCurrentText(QStringLiteral("A"));
    QVERIFY(pages.query(History));
    const QString heading = pages.label("label_Tab2_Title")->text();
    // Both filters now contradict the query shown. Were the model box read again, B would be
    // written instead of A; were the period read again, A at timeAt(0) would fall before its start
    // and no row would be left.
    window.findChild<QComboBox *>("comboBox_Model")->setCurrentText(QStringLiteral("B"));
    setPagePeriod<ProductionPage>(window, timeAt(1), PeriodEnd);

    const Pages::Export done = pages.exportFile(History);
    QCOMPARE(done.prompts, 2);
    QCOMPARE(done.text, ExportOutcome::doneText(done.path));
    QCOMPARE(done.file, heading + QStringLiteral(
        "\n"
        "序号,时间,匹配型号,相似度,消耗时间,直径,厚度\n"
        "1,2024-05-06 09:00:00,A,90.000%,1.500,432.000,215.000\n"
        "总数,1\n"
        "时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

// The export writes the kind and period of the query shown, whatever the
// boxes say now.
void tst_ExportWindow::logFileOfTheQueryShown()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // Two entries of the kind queried and one of another kind inside the same period, so that the
    // count of 2 in the heading shows the kind was applied.
    db.addLog(1, QStringLiteral("alarm 1"), timeAt(1));
    db.addLog(1, QStringLiteral("alarm 2"), timeAt(2));
    db.addLog(4, QStringLiteral("running"), timeAt(3));
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(Log));
    const QString heading = pages.label("label_Tab3_Title")->text();
    QCOMPARE(heading, QStringLiteral("从%1 到 %2 的记录 共2条").arg(PeriodStart, PeriodEnd));
    window.findChild<QComboBox *>("comboBox_Wandring_Log")->setCurrentText("运行状态查询");
    // The new start would drop alarm 1 at timeAt(1), and the kind chosen above would bring in
    // "running"; the file must show neither change. Unlike production records, log entries are
    // written newest first.
    setPagePeriod<LogPage>(window, timeAt(2), PeriodEnd);

    const Pages::Export done = pages.exportFile(Log);
    QCOMPARE(done.prompts, 2);
    QCOMPARE(done.text, ExportOutcome::doneText(done.path));
    QCOMPARE(done.file, heading + QStringLiteral(
        "\n"
        "序号,时间,信息\n"
        "1,2024-05-06 09:00:02,alarm 2,\n"
        "2,2024-05-06 09:00:01,alarm 1,\n"
        "总数,2\n"
        "保存时间:,<date>,<time>\n"
        "用户:,username,\n"));
}

void tst_ExportWindow::statisticsFileAppends_data()
{
    QTest::addColumn<QVariantList>("models");
    QTest::addColumn<QString>("block");

    const QString head = QStringLiteral("从%1到%2统计的数据如下\n序号,型号,数量\n")
                             .arg(PeriodStart, PeriodEnd);
    const QString tail = QStringLiteral("时间:,<date>,<time>\n用户:,username,\n");
    // Models are listed by name with their counts: one C, two A and three B become A 2, B 3, C 1.
    // A run without NG still gets an NG row of 0, numbered 4 and without a trailing comma, and the
    // total of 6 follows as number 5.
    QTest::newRow("three models, no NG")
        << QVariantList{"C", "A", "B", "A", "B", "B"}
        << head + "1,A,2,\n2,B,3,\n3,C,1,\n4,NG,0\n5,总数,6\n" + tail;
    // NULL and the empty string are counted together as one nameless model, hence 2 in the first
    // row. NG occurs here, so it stands in its sorted place with its count of 2 and no extra row
    // of 0 is added. The model with a comma is quoted.
    QTest::newRow("NG, NULL and empty models")
        << QVariantList{"NG", QVariant(QVariant::String), "", "x,y", "NG"}
        << head + "1,,2,\n2,NG,2,\n3,\"x,y\",1,\n4,总数,5\n" + tail;
    // Texts starting with =, + or @ get an apostrophe in front so that a spreadsheet shows them
    // instead of evaluating them; -3.5 is a plain number and stays as it is. The order follows the
    // models without the apostrophe: +, -, =, @.
    QTest::newRow("models a spreadsheet would evaluate")
        << QVariantList{"=cmd|calc", "-3.5", "@SUM(1)", "+1", "=cmd|calc"}
        << head + "1,'+1,1,\n2,-3.5,1,\n3,'=cmd|calc,2,\n4,'@SUM(1),1,\n5,NG,0\n6,总数,5\n" + tail;
}

// Each export adds a block to the file; the first line names the period of
// the run counted, each bound with its time of day.
void tst_ExportWindow::statisticsFileAppends()
{
    QFETCH(QVariantList, models);
    QFETCH(QString, block);
    FixtureDb db(QCoreApplication::applicationDirPath());
    for (int i = 0; i < models.size(); ++i)
        addRecord(db, models.at(i), timeAt(i));
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(Statistics));
    // Changed after the query: the block's first line must still name PeriodStart, the start of
    // the run that was counted.
    setPagePeriod<StatisticsPage>(window, QStringLiteral("2024-01-01 00:00:00"), PeriodEnd);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.csv"));
    for (int run = 0; run < 2; ++run) {
        // A fresh answer for each export, gone before the next begins. The first export sees only
        // the dialog and the closing message and leaves the last accept unused; the second uses
        // all three.
        ModalAnswer answer;
        // The second time the window asks whether to append to the file.
        answer.chooseFile(path).accept().accept();
        pages.button(Statistics)->click();
        waitForWaitedJobs();
        QCOMPARE(answer.seen().last().text, ExportOutcome::doneText(path));
        QCOMPARE(answer.seen().last().icon, QMessageBox::Information);
    }
    // The second block repeats the heading and the column titles, and its counts are not merged
    // with the first.
    QCOMPARE(ExportedFile::masked(path), block + block);
}

void tst_ExportWindow::statisticsAppendQuestion_data()
{
    QTest::addColumn<bool>("yes");

    QTest::newRow("yes appends") << true;
    QTest::newRow("no writes nothing") << false;
}

// Into an existing file the statistics export asks whether to append, never
// whether to replace: Yes adds the counts at the end, No leaves the file.
void tst_ExportWindow::statisticsAppendQuestion()
{
    QFETCH(bool, yes);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(Statistics));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.csv"));
    QVERIFY(ExportedFile::write(path, "old\n"));

    ModalAnswer answer;
    answer.chooseFile(path);
    // Answers the append question. After a Yes the queue holds nothing for the closing message,
    // which is why the number of windows seen is awaited below instead of being read at once.
    yes ? answer.accept() : answer.reject();
    pages.button(Statistics)->click();
    waitForWaitedJobs();
    // Yes leads to the dialog, the question and the closing message; after No nothing more is
    // said, so only the first two appear.
    QTRY_COMPARE(answer.seen().size(), yes ? 3 : 2);
    QCOMPARE(answer.seen().at(1).text, AppendQuestion);
    QCOMPARE(answer.seen().at(1).icon, QMessageBox::Question);
    const QString file = ExportedFile::masked(path);
    if (yes) {
        QCOMPARE(answer.seen().last().text, ExportOutcome::doneText(path));
        // The old line stays in front, directly followed by the new block's heading, and the block
        // is complete down to its user line.
        QVERIFY2(file.startsWith("old\n从") && file.endsWith("用户:,username,\n"), qPrintable(file));
    } else {
        QCOMPARE(file, QStringLiteral("old\n"));
    }
}

void tst_ExportWindow::otherExportsAskToReplace_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("production") << History;
    QTest::newRow("log") << Log;
}

// The other exports replace an existing file once the operator agrees.
void tst_ExportWindow::otherExportsAskToReplace()
{
    QFETCH(QString, button);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(button));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    QVERIFY(ExportedFile::write(path, "old\n"));

    ModalAnswer answer;
    answer.chooseFile(path).accept().accept();
    pages.button(button)->click();
    waitForWaitedJobs();
    QTRY_COMPARE(answer.seen().size(), 3);
    // Between the dialog and the closing message stands one question. It must name the file and
    // differ from the append question, since Yes here discards the old content instead of keeping
    // it.
    QCOMPARE(answer.seen().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY(answer.seen().at(1).text.contains(QStringLiteral("export.csv")));
    QVERIFY(answer.seen().at(1).text != AppendQuestion);
    QCOMPARE(answer.seen().last().text, ExportOutcome::doneText(path));
    QVERIFY(!ExportedFile::masked(path).startsWith(QStringLiteral("old")));
}

void tst_ExportWindow::failedExportIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    // What the box says after "数据导出失败：".
    QTest::addColumn<QString>("reason");

    const QString missing = QStringLiteral("/no/such/folder/out.csv");
    const QString noFolder = QStringLiteral("不存在。请选择已有的文件夹后重新导出。");
    QTest::newRow("production, no folder") << History << missing << noFolder;
    QTest::newRow("log, no folder") << Log << missing << noFolder;
    QTest::newRow("statistics, no folder") << Statistics << missing << noFolder;
    // The device is not found on every system, so its rows are added only where it exists. The
    // reason expected of it is that it is no regular file.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        const QString full = QStringLiteral("/dev/full");
        const QString device = QStringLiteral("/dev/full 不是普通文件");
        QTest::newRow("production, full disk") << History << full << device;
        QTest::newRow("log, full disk") << Log << full << device;
        QTest::newRow("statistics, full disk") << Statistics << full << device;
    }
}

void tst_ExportWindow::failedExportIsReported()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(button));

    ModalAnswer answer;
    // An existing target is confirmed first; the last box tells the outcome.
    answer.chooseFile(path).accept().accept();
    pages.button(button)->click();
    waitForWaitedJobs();
    // Only the first and the last window are checked, not their number, because a confirmation may
    // stand between them for a target that exists and has no place for one in a missing folder.
    QCOMPARE(answer.seen().first().className, QStringLiteral("QFileDialog"));
    const QString told = answer.seen().last().text;
    QVERIFY2(told.startsWith(QStringLiteral("数据导出失败：")), qPrintable(told));
    QVERIFY2(told.contains(reason), qPrintable(told));
    QCOMPARE(answer.seen().last().icon, QMessageBox::Warning);
}

void tst_ExportWindow::excelFilterWritesAWorkbook_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");

    // Whether the typed name ends in .csv or has no suffix, the result must be export.xlsx; a .csv
    // is replaced, not extended to export.csv.xlsx.
    QTest::newRow("production, the proposed .csv") << History << "export.csv";
    QTest::newRow("log, a name without suffix") << Log << "export";
    QTest::newRow("statistics, the proposed .csv") << Statistics << "export.csv";
}

// Choosing the Excel type writes a workbook under the name with its suffix.
void tst_ExportWindow::excelFilterWritesAWorkbook()
{
    QFETCH(QString, button);
    QFETCH(QString, typed);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(button));

    QTemporaryDir folder;
    ModalAnswer answer;
    answer.answer([path = folder.filePath(typed)](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectNameFilter(QStringLiteral("Excel (*.xlsx)"));
        // QFileDialog::selectFile leaves the name edit alone while it has the focus in a visible
        // dialog, so the focus is taken away first; otherwise the proposed name would be saved
        // instead of `path`.
        if (QWidget *focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(path);
        // QFileDialog makes accept() protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own checks still run.
        static_cast<QDialog *>(dialog)->accept();
    }).accept();
    pages.button(button)->click();
    waitForWaitedJobs();
    QTRY_COMPARE(answer.seen().size(), 2);
    const QString workbook = folder.filePath(QStringLiteral("export.xlsx"));
    QCOMPARE(answer.seen().constLast().text, ExportOutcome::doneText(workbook));
    // A workbook is a ZIP archive, and those begin with the letters PK; CSV text under an .xlsx
    // name would fail here.
    QVERIFY(ExportedFile::bytes(workbook).startsWith("PK"));
    // The folder may hold nothing else: no file under the name as typed and no leftover of the
    // writing.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("export.xlsx")});
}

void tst_ExportWindow::thumbnailsFromTheSaveDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("told");   // empty: the export is done

    // The refusal's text below spells out 5000 and 5001, so a change of ThumbnailLimit needs that
    // text changed too. The limit itself is still allowed; one record more is refused.
    const int limit = int(RecordExport::ThumbnailLimit);
    QTest::newRow("production") << History << 2 << true << QString();
    QTest::newRow("production at the limit, a picture in one record")
        << History << limit << true << QString();
    // The box is offered here as well: the length of the result is judged only after the dialog
    // has been accepted.
    QTest::newRow("production over the limit")
        << History << limit + 1 << true
        << QStringLiteral("带缩略图的导出最多 5000 条记录，当前结果有 5001 条。请缩短时间段，或不带缩略图导出。");
    QTest::newRow("log") << Log << 2 << false << QString();
}

// The production export's dialog offers thumbnails for a workbook of up to
// the limit's records; a longer result is refused and nothing is written.
void tst_ExportWindow::thumbnailsFromTheSaveDialog()
{
    QFETCH(QString, button);
    QFETCH(int, records);
    QFETCH(bool, offered);
    QFETCH(QString, told);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(records, [](int i) {
        // Two records share each second, so records 0 and 1 are at timeAt(0) and the last of 5001,
        // number 5000, is at timeAt(2500). That keeps the long result inside the period the pages
        // query.
        FixtureDb::Record record(timeAt(i / 2), QStringLiteral("A"));
        if (i == 0)
            record.pic = FixtureDb::image(QSize(64, 48));
        return record;
    }));
    // The log row needs an entry too, or its query would wait for a result that never comes.
    db.addLog(1, QStringLiteral("alarm"), timeAt(0));
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(button));

    QTemporaryDir folder;
    const QString workbook = folder.filePath(QStringLiteral("export.xlsx"));
    bool boxShown = false;
    ModalAnswer answer;
    answer.answer([&boxShown, workbook](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // In a dialog without the box `boxShown` stays false, which is what the log row expects.
        // Visibility is read before the filter is changed, so it describes the dialog as it
        // opened.
        if (auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("thumbnailBox"))) {
            boxShown = box->isVisible();
            box->setChecked(true);
        }
        dialog->selectNameFilter(QStringLiteral("Excel (*.xlsx)"));
        if (QWidget *focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(workbook);
        static_cast<QDialog *>(dialog)->accept();
    }).accept();
    pages.button(button)->click();
    waitForWaitedJobs();
    QTRY_COMPARE(answer.seen().size(), 2);
    QCOMPARE(boxShown, offered);
    // A refusal comes as a warning in place of the closing message and leaves no workbook, so
    // there is nothing to open and the test ends here.
    if (!told.isEmpty()) {
        QCOMPARE(answer.seen().constLast().text, told);
        QCOMPARE(answer.seen().constLast().icon, QMessageBox::Warning);
        QVERIFY(!QFileInfo::exists(workbook));
        return;
    }
    QCOMPARE(answer.seen().constLast().text, ExportOutcome::doneText(workbook));
    const XlsxContent book(workbook);
    // The one record with a picture must have brought an image into the workbook where thumbnails
    // were offered, and the log's workbook must hold none.
    QCOMPARE(!book.part(QStringLiteral("xl/media/image1.png")).isEmpty(), offered);
}

// The tests build real windows and dialogs, so they need the QApplication this macro creates; the
// guiless variant would not do.
QTEST_MAIN(tst_ExportWindow)
#include "tst_exportwindow.moc"
