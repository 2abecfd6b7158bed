// Jobs through the real window: each wait ends on its own job, Escape and
// Cancel stop a job (also one waiting for a locked database), a cancelled or
// interrupted export leaves no partial file, and closing asks first.
#include "app/zrreport.h"
#include "export/exportoutcome.h"
#include "db/databasesql.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/integritycheck.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"
#include "tests/support/writelock.h"

#include <QtTest>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>

using namespace FixturePeriod;

namespace {

const int ManyRecords = 300000;

QWidget *waitingDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("WaitingDialog"))
            return widget;
    }
    return nullptr;
}

QString waitingText()
{
    return waitingDialog()->findChild<QLabel *>("waitingText")->text();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The window with every page set to the fixture's period.
struct Window
{
    Window()
    {
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
        window.show();
    }

    QLabel *label(const char *name) const { return window.findChild<QLabel *>(name); }
    QPushButton *button(const char *name) const { return window.findChild<QPushButton *>(name); }
    int productionRows() const
    {
        const QAbstractItemModel *model =
            window.findChild<QTableView *>("tableView_checkShengchang")->model();
        return model ? model->rowCount() : 0;
    }
    bool queryProduction()
    {
        button("pushButton_Checkdata")->click();
        return waitForWaitedJobs() && productionRows() > 0;
    }
    QString status() const { return window.statusBar()->currentMessage(); }

    zrReport window;
};

} // namespace

class tst_Jobs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cancelledCountDoesNotEndAnExport();
    void cancelWhileTheDatabaseIsLocked();
    void waitsForALockedDatabase();
    void cancelledExportKeepsTheOldFile();
    void progressReachesTheTotal();
    void folderRemovedDuringAnExport();
    void closingDuringAnExport_data();
    void closingDuringAnExport();
    void closingWhileAPageStepWaitsForALock();

private:
    void fillMany();

    std::unique_ptr<FixtureDb> m_db;
};

void tst_Jobs::init()
{
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
}

void tst_Jobs::cleanup()
{
    m_db.reset();
}

void tst_Jobs::fillMany()
{
    QVERIFY(m_db->addRecords(ManyRecords, [](int i) {
        return FixtureDb::Record(timeAt(i / 10), QStringLiteral("A"));
    }));
}

// A log count cancelled with Escape, then an export: the export's wait ends
// with its own file, and the operator reads one prompt, the right one.
void tst_Jobs::cancelledCountDoesNotEndAnExport()
{
    QVERIFY(m_db->addRecords(2000, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    m_db->addLog(1, QStringLiteral("alarm"), timeAt(0));
    Window w;
    QVERIFY(w.queryProduction());

    {
        WriteLock lock(*m_db);
        QVERIFY(lock.isLocked());
        w.button("pushButton_Wandring")->click();
        QVERIFY(waitingDialogVisible());
        QTest::keyClick(waitingDialog(), Qt::Key_Escape);
        QVERIFY(waitForWaitedJobs(DataBaseSql::BusyTimeoutMs));
    }
    QCOMPARE(w.status(), QStringLiteral("记录查询已取消"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.csv"));
    ModalAnswer answer;
    answer.chooseFile(path);
    w.button("pushButton_SaveHistory")->click();
    QVERIFY(waitForWaitedJobs());
    QCOMPARE(answer.seen().size(), 2);
    QCOMPARE(answer.seen().last().text, ExportOutcome::doneText(path));
    QVERIFY(ExportedFile::bytes(path).contains("总数,2000\n"));
}

// Cancel cuts a wait for a lock held by another process: the job ends long
// before the busy timeout, nothing is shown for it, and the page works again.
void tst_Jobs::cancelWhileTheDatabaseIsLocked()
{
    m_db->addRecord(FixtureDb::Record(timeAt(0)));
    Window w;
    {
        WriteLock lock(*m_db);
        QVERIFY(lock.isLocked());
        w.button("pushButton_Checkdata")->click();
        QTRY_COMPARE(waitingText(), QStringLiteral("正在获取数量"));
        QElapsedTimer clock;
        clock.start();
        waitingDialog()->findChild<QPushButton *>("waitingCancel")->click();
        QVERIFY(waitForWaitedJobs(DataBaseSql::BusyTimeoutMs));
        QVERIFY2(clock.elapsed() < DataBaseSql::BusyTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    }
    QCOMPARE(w.status(), QStringLiteral("数据查询已取消"));
    QCOMPARE(integrityCheck(m_db->path()), QStringLiteral("ok"));
    QCOMPARE(w.productionRows(), 0);
    QVERIFY(!w.label("label_Tab2_Title")->text().endsWith(QStringLiteral("条")));

    ModalAnswer answer;   // no "busy" prompt: the query's flag was released
    QVERIFY(w.queryProduction());
    QVERIFY(answer.seen().isEmpty());
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("1"));
}

// While another program holds the database, the waiting dialog says that
// the job waits for it; once it lets go, the same job gives the right result.
void tst_Jobs::waitsForALockedDatabase()
{
    QVERIFY(m_db->addRecords(7, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    Window w;
    WriteLock lock(*m_db);
    QVERIFY(lock.isLocked());
    w.button("pushButton_Checkdata")->click();
    QLabel *waiting = waitingDialog()->findChild<QLabel *>("waitingForDatabase");
    QTRY_VERIFY(waiting->isVisible());
    QCOMPARE(waiting->text(), QStringLiteral("正在等待数据库：另一个程序正在使用它"));
    lock.release();
    QTRY_VERIFY(!waiting->isVisible());
    QVERIFY(waitForWaitedJobs());
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("7"));
}

// Cancel during a long export leaves the file it would replace untouched and
// no other file beside it.
void tst_Jobs::cancelledExportKeepsTheOldFile()
{
    fillMany();
    Window w;
    QVERIFY(w.queryProduction());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.csv"));
    const QByteArray old("an earlier export\n");
    QVERIFY(ExportedFile::write(path, old));

    ModalAnswer answer;
    answer.chooseFile(path).accept();   // the file dialog, then "replace it?"
    w.button("pushButton_SaveHistory")->click();
    QProgressBar *bar = waitingDialog()->findChild<QProgressBar *>("waitingBar");
    QTRY_VERIFY(bar->isTextVisible() && bar->value() > 0);
    QVERIFY(bar->value() < 100);
    waitingDialog()->findChild<QPushButton *>("waitingCancel")->click();
    QVERIFY(waitForWaitedJobs(DataBaseSql::BusyTimeoutMs));

    QCOMPARE(w.status(), QStringLiteral("数据导出已取消"));
    QCOMPARE(ExportedFile::bytes(path), old);
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("history.csv")});
    for (const ModalAnswer::Seen &box : answer.seen())
        QVERIFY2(box.text != QLatin1String("数据导出失败") && !box.text.startsWith(QLatin1String("数据导出完成")),
                 qPrintable(box.text));
}

// An export knows its size: the bar counts up to 100 % and the last text
// names the whole number of records.
void tst_Jobs::progressReachesTheTotal()
{
    QVERIFY(m_db->addRecords(5000, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    Window w;
    QVERIFY(w.queryProduction());
    QProgressBar *bar = waitingDialog()->findChild<QProgressBar *>("waitingBar");
    QLabel *text = waitingDialog()->findChild<QLabel *>("waitingText");
    int lastValue = -1;
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (bar->isTextVisible())
            lastValue = value;
    });

    QTemporaryDir folder;
    ModalAnswer answer;
    const QString path = folder.filePath(QStringLiteral("history.csv"));
    answer.chooseFile(path);
    w.button("pushButton_SaveHistory")->click();
    QVERIFY(waitForWaitedJobs());
    QCOMPARE(lastValue, 100);
    QCOMPARE(text->text(), QStringLiteral("已导出 5000 / 5000 条"));
    QCOMPARE(answer.seen().last().text, ExportOutcome::doneText(path));
}

// The folder of the file goes while the export writes: the export has
// failed, and says why.
void tst_Jobs::folderRemovedDuringAnExport()
{
    fillMany();
    Window w;
    QVERIFY(w.queryProduction());
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("history.csv"));

    ModalAnswer answer;
    answer.chooseFile(path);
    w.button("pushButton_SaveHistory")->click();
    QProgressBar *bar = waitingDialog()->findChild<QProgressBar *>("waitingBar");
    QTRY_VERIFY(bar->isTextVisible() && bar->value() > 0);
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(waitForWaitedJobs());
    QCOMPARE(answer.seen().last().text,
             QStringLiteral("数据导出失败：文件夹 %1 不存在。请选择已有的文件夹后重新导出。")
                 .arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(answer.seen().last().icon, QMessageBox::Warning);
    QVERIFY(!QFileInfo::exists(path));
}

void tst_Jobs::closingDuringAnExport_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("yes: cancel and close") << true;
    QTest::newRow("no: keep both") << false;
}

void tst_Jobs::closingDuringAnExport()
{
    QFETCH(bool, cancel);
    fillMany();
    auto w = std::make_unique<Window>();
    QVERIFY(w->queryProduction());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.csv"));

    ModalAnswer answer;
    answer.chooseFile(path);
    if (cancel)
        answer.accept();
    else
        answer.reject();
    w->button("pushButton_SaveHistory")->click();
    QVERIFY(waitingDialogVisible());
    const bool closed = w->window.close();

    QCOMPARE(closed, cancel);
    QCOMPARE(answer.seen().value(1).text, QStringLiteral("有任务正在进行，取消它并关闭窗口吗？"));
    if (cancel) {
        QVERIFY(!waitingDialogVisible());
        w.reset();
        QCOMPARE(filesIn(folder.path()), QStringList());
        return;
    }
    QVERIFY(w->window.isVisible());
    QVERIFY(waitForWaitedJobs());
    QCOMPARE(answer.seen().last().text, ExportOutcome::doneText(path));
    QVERIFY(ExportedFile::bytes(path).contains(QByteArray("总数,") + QByteArray::number(ManyRecords) + '\n'));
}

// A page step still waiting for a lock when the window closes is stopped on
// purpose: its cut wait is no failure to tell, and the window goes.
void tst_Jobs::closingWhileAPageStepWaitsForALock()
{
    QVERIFY(m_db->addRecords(60, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    auto w = std::make_unique<Window>();
    QVERIFY(w->queryProduction());
    WriteLock lock(*m_db);
    QVERIFY(lock.isLocked());
    ModalAnswer answer;
    w->button("Next_checkShengchang")->click();
    w.reset();
    QCOMPARE(answer.seen().size(), 0);
}

QTEST_MAIN(tst_Jobs)
#include "tst_jobs.moc"
