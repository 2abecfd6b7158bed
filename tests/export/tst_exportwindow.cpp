// The three export buttons of the real window: the check for something to
// export, the save dialog, the files of the results shown, and the prompt
// that tells the operator how the export went.
#include "app/zrreport.h"
#include "tests/browse/boundpicker.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"

#include <QtTest>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace FixturePeriod;

void addRecord(FixtureDb &db, const QVariant &model, const QString &time)
{
    FixtureDb::Record record;
    record.time = time;
    record.model = model;
    record.correlate = 0.9;
    record.detecttime = 1.5;
    record.diameter = 432;
    record.hight = 215;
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
};

// The window with its three pages set to one period, and the queries that
// fill them.
struct Pages
{
    explicit Pages(zrReport &window)
        : window(window)
    {
        confirmBound(button("pushButton_Set2_Warning"));
        label("label_Time1_History")->setText(PeriodStart);
        label("label_Time2_History")->setText(PeriodEnd);
        label("label_Time1_warning")->setText(PeriodStart);
        label("label_Time2_warning")->setText(PeriodEnd);
        label("label_Time1_Count")->setText(PeriodStart);
        label("label_Time2_Count")->setText(PeriodEnd);
    }

    QLabel *label(const char *name) const { return window.findChild<QLabel *>(name); }
    QPushButton *button(const QString &name) const { return window.findChild<QPushButton *>(name); }

    static int rows(const QTableView *view)
    {
        return view && view->model() ? view->model()->rowCount() : 0;
    }

    // Runs the query of the page that `exportButton` belongs to and waits
    // until its result is shown.
    bool query(const QString &exportButton) const
    {
        QTableView *view = nullptr;
        if (exportButton == QLatin1String("pushButton_SaveHistory")) {
            button("pushButton_Checkdata")->click();
            view = window.findChild<QTableView *>("tableView_checkShengchang");
        } else if (exportButton == QLatin1String("pushButton_SaveWaring")) {
            button("pushButton_Wandring")->click();
            view = window.findChild<QTableView *>("tableView_TWarning");
        } else {
            button("pushButton_Checkdata_Calculate")->click();
            view = window.findChild<QWidget *>("scrollArea")->findChild<QTableView *>();
        }
        return QTest::qWaitFor([view] { return rows(view) > 0; });
    }

    // Presses an export button, saves into a new file and reads it back.
    struct Export
    {
        int prompts = 0;
        QString text;   // the closing prompt
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString file;   // masked as by ExportedFile::masked
    };
    Export exportFile(const QString &exportButton) const
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("export.csv"));
        ModalAnswer answer;
        answer.chooseFile(path).accept();
        button(exportButton)->click();
        waitForWaitedJobs();
        Export result;
        result.prompts = answer.seen().size();
        if (!answer.seen().isEmpty()) {
            result.text = answer.seen().constLast().text;
            result.icon = answer.seen().constLast().icon;
        }
        result.file = ExportedFile::masked(path);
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
    addRecord(db, QStringLiteral("A"), timeAt(0));
    addRecord(db, QStringLiteral("B"), timeAt(1));
    db.addLog(1, QStringLiteral("alarm"), timeAt(0));
}

} // namespace

class tst_ExportWindow : public QObject
{
    Q_OBJECT

private slots:
    void nothingToExport_data();
    void nothingToExport();
    void saveDialog_data();
    void saveDialog();
    void productionFileOfTheQueryShown();
    void productionFilterChangedSinceTheQuery();
    void logFileOfTheQueryShown();
    void statisticsFileAppends_data();
    void statisticsFileAppends();
    void failedExportIsReported_data();
    void failedExportIsReported();
};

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
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);

    ModalAnswer answer;
    pages.button(button)->click();
    waitForWaitedJobs();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().at(0).text, QStringLiteral("没有数据，请重新查询"));
    QCOMPARE(answer.seen().at(0).icon, QMessageBox::Warning);
}

void tst_ExportWindow::saveDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("production") << History << "History_%1.csv";
    QTest::newRow("log") << Log << "WarnMessage_%1.csv";
    QTest::newRow("statistics") << Statistics << "Data_%1.csv";
}

// The dialog offers a dated name in the working folder; cancelling it ends
// the export without a word.
void tst_ExportWindow::saveDialog()
{
    QFETCH(QString, button);
    QFETCH(QString, pattern);
    FixtureDb db(QCoreApplication::applicationDirPath());
    fillAllPages(db);
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(button));

    SaveDialog offered;
    ModalAnswer answer;
    answer.answer([&offered](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (dialog) {
            offered.title = dialog->windowTitle();
            offered.fileName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            offered.folder = dialog->directory().absolutePath();
            offered.filters = dialog->nameFilters();
            offered.savesAnyFile = dialog->acceptMode() == QFileDialog::AcceptSave
                && dialog->fileMode() == QFileDialog::AnyFile;
        }
        static_cast<QDialog *>(modal)->reject();
    });
    pages.button(button)->click();
    waitForWaitedJobs();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(offered.title, QStringLiteral("Save As"));
    QCOMPARE(offered.fileName, pattern.arg(QDate::currentDate().toString("yyyy_MM_dd")));
    QCOMPARE(offered.folder, QDir::currentPath());
    QCOMPARE(offered.filters, QStringList{"Execl(*.csv)"});
    QVERIFY(offered.savesAnyFile);
}

void tst_ExportWindow::productionFileOfTheQueryShown()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addRecord(db, QStringLiteral("B,2"), timeAt(2));
    addRecord(db, QStringLiteral("A"), timeAt(1));
    addRecord(db, QStringLiteral("A"), QStringLiteral("2024-05-06 20:00:01"));
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(History));
    const QString heading = pages.label("label_Tab2_Title")->text();
    QVERIFY(heading.contains(PeriodStart));

    const Pages::Export done = pages.exportFile(History);
    QCOMPARE(done.prompts, 2);
    QCOMPARE(done.text, QStringLiteral("数据导出完成"));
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
    window.findChild<QComboBox *>("comboBox_Model")->setCurrentText(QStringLiteral("B"));
    pages.label("label_Time1_History")->setText(timeAt(1));

    const Pages::Export done = pages.exportFile(History);
    QCOMPARE(done.prompts, 2);
    QCOMPARE(done.text, QStringLiteral("数据导出完成"));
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
    db.addLog(1, QStringLiteral("alarm 1"), timeAt(1));
    db.addLog(1, QStringLiteral("alarm 2"), timeAt(2));
    db.addLog(4, QStringLiteral("running"), timeAt(3));
    zrReport window;
    Pages pages(window);
    QVERIFY(pages.query(Log));
    const QString heading = pages.label("label_Tab3_Title")->text();
    QCOMPARE(heading, QStringLiteral("从%1 到 %2 的记录 共2条").arg(PeriodStart, PeriodEnd));
    window.findChild<QComboBox *>("comboBox_Wandring_Log")->setCurrentText("运行状态查询");
    pages.label("label_Time1_warning")->setText(timeAt(2));

    const Pages::Export done = pages.exportFile(Log);
    QCOMPARE(done.prompts, 2);
    QCOMPARE(done.text, QStringLiteral("数据导出完成"));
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
    QTest::newRow("three models, no NG")
        << QVariantList{"C", "A", "B", "A", "B", "B"}
        << head + "1,A,2,\n2,B,3,\n3,C,1,\n4,NG,0\n5,总数,6\n" + tail;
    QTest::newRow("NG, NULL and empty models")
        << QVariantList{"NG", QVariant(QVariant::String), "", "x,y", "NG"}
        << head + "1,,2,\n2,NG,2,\n3,\"x,y\",1,\n4,总数,5\n" + tail;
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
    pages.label("label_Time1_Count")->setText(QStringLiteral("2024-01-01 00:00:00"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.csv"));
    for (int run = 0; run < 2; ++run) {
        ModalAnswer answer;
        // The second time the dialog asks whether to replace the file; the
        // export still appends.
        answer.chooseFile(path).accept().accept();
        pages.button(Statistics)->click();
        waitForWaitedJobs();
        QCOMPARE(answer.seen().last().text, QStringLiteral("数据导出完成"));
        QCOMPARE(answer.seen().last().icon, QMessageBox::Information);
    }
    QCOMPARE(ExportedFile::masked(path), block + block);
}

void tst_ExportWindow::failedExportIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");

    const QString missing = QStringLiteral("/no/such/folder/out.csv");
    QTest::newRow("production, no folder") << History << missing;
    QTest::newRow("log, no folder") << Log << missing;
    QTest::newRow("statistics, no folder") << Statistics << missing;
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        const QString full = QStringLiteral("/dev/full");
        QTest::newRow("production, full disk") << History << full;
        QTest::newRow("log, full disk") << Log << full;
        QTest::newRow("statistics, full disk") << Statistics << full;
    }
}

void tst_ExportWindow::failedExportIsReported()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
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
    QCOMPARE(answer.seen().first().className, QStringLiteral("QFileDialog"));
    QCOMPARE(answer.seen().last().text, QStringLiteral("数据导出失败"));
    QCOMPARE(answer.seen().last().icon, QMessageBox::Warning);
}

QTEST_MAIN(tst_ExportWindow)
#include "tst_exportwindow.moc"
