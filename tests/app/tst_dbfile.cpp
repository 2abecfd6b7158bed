// One file, one truth: a database file deleted while the window runs is
// reported and never replaced by an empty one; a file replaced by another is
// reopened by every thread before the next job, so all pages read the same.
#include "app/zrreport.h"
#include "browse/recordcount.h"
#include "db/detectdatadb.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "stats/statisticspage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/databasenotice.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/inifile.h"
#include "tests/support/readonlypath.h"
#include "tests/support/startupread.h"
#include "tests/support/integritycheck.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"

#include <QtTest>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <cstdio>

using namespace FixturePeriod;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first bytes of a file or device.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

bool addRecords(FixtureDb &db, int count)
{
    return db.addRecords(count, [](int i) { return FixtureDb::Record(timeAt(i)); });
}

struct Window
{
    Window()
    {
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
    }
    QLabel *label(const char *name) const { return window.findChild<QLabel *>(name); }
    void press(const char *button) const
    {
        window.findChild<QPushButton *>(button)->click();
        waitForWaitedJobs();
    }
    QString productionCell(int row, int column) const
    {
        const QAbstractItemModel *model =
            window.findChild<QTableView *>("tableView_checkShengchang")->model();
        return model && row < model->rowCount() ? model->index(row, column).data().toString()
                                                : QString();
    }
    // The statistics' last row: the total.
    QString statisticsTotal() const
    {
        const QAbstractItemModel *model =
            window.findChild<QWidget *>("scrollArea")->findChild<QTableView *>()->model();
        return model && model->rowCount() > 0 ? model->index(model->rowCount() - 1, 1).data().toString()
                                              : QString();
    }

    zrReport window;
};

// Puts the file of `from` in place of that of `to`: another file at the same path.
bool moveOver(const FixtureDb &from, const FixtureDb &to)
{
    return std::rename(QFile::encodeName(from.path()).constData(),
                       QFile::encodeName(to.path()).constData())
        == 0;
}

} // namespace

class tst_DbFile : public QObject
{
    Q_OBJECT
private slots:
    void deletedFileIsReported_data();
    void deletedFileIsReported();
    void replacedFileIsReadByEveryPage();
    void pageStepsFollowAReplacedFile();
    void jumpAfterAReplacedFileQueriesAgain_data();
    void jumpAfterAReplacedFileQueriesAgain();
    void logJumpAfterAReplacedFileQueriesAgain();
    void threadConnectionCreatesNoFile();
    void pathThatIsNoDatabase_data();
    void pathThatIsNoDatabase();
    void databaseThroughALink();
    void readOnlyDatabase();
};

void tst_DbFile::deletedFileIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("production query") << "pushButton_Checkdata";
    QTest::newRow("next page") << "Next_checkShengchang";
    QTest::newRow("statistics") << "pushButton_Checkdata_Calculate";
    QTest::newRow("log query") << "pushButton_Wandring";
    QTest::newRow("production export") << "pushButton_SaveHistory";
}

void tst_DbFile::deletedFileIsReported()
{
    QFETCH(QString, button);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 120));
    Window w;
    w.press("pushButton_Checkdata");
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("120"));

    QVERIFY(QFile::remove(db.path()));
    ModalAnswer answer;
    w.window.findChild<QPushButton *>(button)->click();
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().text, DatabaseNotice::missing(db.path()));
    QCOMPARE(answer.seen().first().icon, QMessageBox::Warning);
    QVERIFY(!waitingDialogVisible());
    QVERIFY(!QFileInfo::exists(db.path()));
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("120"));
}

void tst_DbFile::replacedFileIsReadByEveryPage()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 5));
    Window w;
    w.press("pushButton_Checkdata");
    w.press("pushButton_Checkdata_Calculate");
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("5"));
    QCOMPARE(w.statisticsTotal(), QStringLiteral("5"));

    // A copy restored over the file: another file at the same path.
    FixtureDb other;
    QVERIFY(addRecords(other, 3));
    QVERIFY(moveOver(other, db));
    w.press("pushButton_Checkdata");
    QCOMPARE(w.window.statusBar()->currentMessage(), QStringLiteral("数据库文件已更换，已重新打开"));
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("3"));
    w.press("pushButton_Checkdata_Calculate");
    QTRY_COMPARE(w.statisticsTotal(), QStringLiteral("3"));
    QCOMPARE(integrityCheck(db.path()), QStringLiteral("ok"));
}

// The page steps' thread keeps its connection between steps: once the file
// is replaced, the next step reads the new file, not the old one it had open.
void tst_DbFile::pageStepsFollowAReplacedFile()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 120));
    Window w;
    w.press("pushButton_Checkdata");
    w.press("Next_checkShengchang");
    QTRY_COMPARE(w.productionCell(0, 0), timeAt(50));
    QCOMPARE(w.productionCell(0, 1), QStringLiteral("A"));

    FixtureDb other;
    QVERIFY(other.addRecords(120, [](int i) { return FixtureDb::Record(timeAt(i), QStringLiteral("B")); }));
    QVERIFY(moveOver(other, db));
    w.press("Prev_checkShengchang");
    QTRY_COMPARE(w.productionCell(0, 1), QStringLiteral("B"));
    QCOMPARE(w.productionCell(0, 0), timeAt(0));
    QCOMPARE(w.window.statusBar()->currentMessage(), QStringLiteral("数据库文件已更换，已重新打开"));
}

void tst_DbFile::jumpAfterAReplacedFileQueriesAgain_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("go to a time") << "GoTo_checkShengchang";
    QTest::newRow("last page") << "Last_checkShengchang";
    QTest::newRow("first page") << "First_checkShengchang";
    QTest::newRow("page number") << "PageNumber_checkShengchang";
}

// The count of the result shown and its time slices are the old file's: a
// jump after the file was replaced queries the new file, never reads a page
// of the new file by the old count.
void tst_DbFile::jumpAfterAReplacedFileQueriesAgain()
{
    QFETCH(QString, control);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(db, 120));
    Window w;
    w.press("pushButton_Checkdata");
    QTRY_COMPARE(w.label("label_Number")->text(), QStringLiteral("120"));
    w.press("Next_checkShengchang");
    QTRY_COMPARE(w.productionCell(0, 0), timeAt(50));

    FixtureDb other;
    QVERIFY(other.addRecords(300, [](int i) { return FixtureDb::Record(timeAt(i), QStringLiteral("B")); }));
    QVERIFY(moveOver(other, db));
    w.window.findChild<QDateTimeEdit *>("dateTimeEdit_GoTo")
        ->setDateTime(QDateTime::fromString(timeAt(200), QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (auto *pageNumber = w.window.findChild<QLineEdit *>(control)) {
        pageNumber->setText(QStringLiteral("3"));
        QTest::keyClick(pageNumber, Qt::Key_Return);
    } else {
        w.press(qPrintable(control));
    }
    QTRY_COMPARE(w.label("label_Number")->text(), QStringLiteral("300"));
    QTRY_COMPARE(w.productionCell(0, 1), QStringLiteral("B"));
    QCOMPARE(w.productionCell(0, 0), timeAt(0));
}

// The same on the log page: its last page after the file was replaced is
// the new file's, counted again.
void tst_DbFile::logJumpAfterAReplacedFileQueriesAgain()
{
    const auto addAlarms = [](FixtureDb &db, int count) {
        return db.transaction([&] {
            for (int i = 0; i < count; ++i)
                db.addLog(1, QStringLiteral("alarm %1").arg(i), timeAt(i));
        });
    };
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addAlarms(db, 120));
    Window w;
    setPagePeriod<LogPage>(w.window, PeriodStart, PeriodEnd);
    const QLabel *title = w.label("label_Tab3_Title");
    w.press("pushButton_Wandring");
    QTRY_VERIFY2(title->text().endsWith(QStringLiteral("共120条")), qPrintable(title->text()));

    FixtureDb other;
    QVERIFY(addAlarms(other, 300));
    QVERIFY(moveOver(other, db));
    w.press("Last_checklog");
    QTRY_VERIFY2(title->text().endsWith(QStringLiteral("共300条")), qPrintable(title->text()));
}

void tst_DbFile::threadConnectionCreatesNoFile()
{
    FixtureDb fixture;
    QVERIFY(addRecords(fixture, 2));
    DetectDataDB db(fixture.path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    QVERIFY(QFile::remove(fixture.path()));

    JobRunner jobs(&db);
    JobThread counter(&db, &jobs, QStringLiteral("counter"));
    QStringList failed;
    counter.run(JobSpec{QStringLiteral("count"), QString(), false, 0},
                RecordCount(QStringLiteral("select count(*) from wftable")),
                [](int) {}, [&failed](const QString &reason) { failed << reason; });
    QTRY_VERIFY_WITH_TIMEOUT(!counter.isBusy(), 10000);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first(), QStringLiteral("数据库文件不存在或无法打开"));
    QVERIFY(!QFileInfo::exists(fixture.path()));
}

void tst_DbFile::pathThatIsNoDatabase_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    for (const char *key : {"database", "models"}) {
        QTest::addRow("%s: a folder", key) << key << "folder" << "这是一个文件夹，不是数据库文件";
        QTest::addRow("%s: a device", key)
            << key << "device" << "这不是普通文件（设备、管道或套接字），不能作为数据库读取";
        QTest::addRow("%s: another file", key) << key << "text" << "文件不是数据库文件";
    }
}

// A path of the settings that names no database is said at start-up with
// its key, is never opened or written, and no query shows zeros from it.
void tst_DbFile::pathThatIsNoDatabase()
{
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    FixtureDb beside(QCoreApplication::applicationDirPath());
    QVERIFY(addRecords(beside, 3));
    QVERIFY(beside.writeModels({"beside"}));
    QTemporaryDir scratch;
    QString path = scratch.filePath(QStringLiteral("station"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    else
        QVERIFY(writeFile(path, "SELECT 'this is no database';\n"));
    const QByteArray before = fileBytes(path);
    const IniFile ini("[General]\n" + key.toUtf8() + '=' + QFile::encodeName(path) + '\n');

    const QString note = QStringLiteral("%1=%2：%3").arg(key, path, reason);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(note));
    Window w;
    const QString message = w.window.statusBar()->currentMessage();
    QVERIFY2(message.contains(note), qPrintable(message));
    ModalAnswer answer;
    w.window.findChild<QPushButton *>("pushButton_Checkdata")->click();
    if (key == QLatin1String("database")) {
        QTRY_COMPARE(answer.seen().size(), 1);
        QCOMPARE(answer.seen().first().text, note);
        QCOMPARE(answer.seen().first().icon, QMessageBox::Warning);
        QVERIFY(!waitingDialogVisible());
        // No result was shown: the title still bears the page's name.
        QCOMPARE(w.label("label_Tab2_Title")->text(), QStringLiteral("生产数据查询"));
    } else {
        QTRY_COMPARE(w.label("label_Number")->text(), QStringLiteral("3"));
        QCOMPARE(answer.seen().size(), 0);
    }
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFileInfo::exists(QDir(path).filePath(QStringLiteral("wheelhubwf.db"))));
}

// A link to the station's file is followed: the window reads the file it names.
void tst_DbFile::databaseThroughALink()
{
    FixtureDb db;
    QVERIFY(addRecords(db, 4));
    QTemporaryDir scratch;
    const QString link = scratch.filePath(QStringLiteral("station.db"));
    QVERIFY(QFile::link(db.path(), link));
    const IniFile ini("[General]\ndatabase=" + QFile::encodeName(link) + '\n');
    Window w;
    w.press("pushButton_Checkdata");
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("4"));
    QVERIFY(QFileInfo(link).isSymLink());
}

// A database file that cannot be written (a read-only medium, as an
// immutable file stands for one to the superuser) is read and never changed:
// no missing table is made, and the status bar says it is only read.
void tst_DbFile::readOnlyDatabase()
{
    QTemporaryDir scratch;
    FixtureDb db(scratch.path());
    QVERIFY(addRecords(db, 2));
    QVERIFY(QSqlQuery(db.database()).exec(QStringLiteral("drop table warningtable")));
    db.database().close();
    const QByteArray before = fileBytes(db.path());
    ReadOnlyPath readOnly(db.path());
    if (!readOnly.isReadOnly())
        QSKIP("this machine cannot make a file read-only for this user");
    const IniFile ini("[General]\ncleanupDays=1\ndatabase=" + QFile::encodeName(db.path()) + '\n');

    const QString note = QStringLiteral("database=%1：文件只能读取，以只读方式打开，不做任何修改")
                             .arg(db.path());
    QTest::ignoreMessage(QtWarningMsg, qPrintable(note));
    Window w;
    QVERIFY2(w.window.statusBar()->currentMessage().contains(note),
             qPrintable(w.window.statusBar()->currentMessage()));
    QVERIFY(startupRead(w.window));
    w.press("pushButton_Checkdata");
    QCOMPARE(w.label("label_Number")->text(), QStringLiteral("2"));
    QCOMPARE(fileBytes(db.path()), before);
    QVERIFY(!QFileInfo::exists(db.path() + QStringLiteral("-journal")));
}

QTEST_MAIN(tst_DbFile)
#include "tst_dbfile.moc"
