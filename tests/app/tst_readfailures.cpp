// A read that fails is never shown as a result: the window says that the
// database could not be read and why, and the result before stays on screen.
#include "app/zrreport.h"
#include "db/databasesql.h"
#include "db/detectdatadb.h"
#include "db/readfailure.h"
#include "db/workfordb.h"
#include "tests/browse/boundpicker.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "stats/statisticspage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/integritycheck.h"
#include "tests/support/modalanswer.h"
#include "tests/support/waiting.h"

#include <QtTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

#include <sqlite3.h>

using namespace FixturePeriod;

namespace {

// What a page shows of its result.
struct Shown
{
    QString title;
    QString indicator;
    QStringList firstColumn;

    bool operator==(const Shown &other) const
    {
        return title == other.title && indicator == other.indicator
            && firstColumn == other.firstColumn;
    }
};

char *toString(const Shown &shown)
{
    return QTest::toString(shown.title + " | " + shown.indicator + " | "
                           + shown.firstColumn.join(','));
}

struct Page
{
    const char *query;
    const char *title;
    const char *indicator;   // empty: the page has none
    const char *table;       // a table view, or empty for the statistics page
};

const Page Production{"pushButton_Checkdata", "label_Tab2_Title", "showPage_Label_Checkdata",
                      "tableView_checkShengchang"};
const Page Log{"pushButton_Wandring", "label_Tab3_Title", "showPage_Label_Checkdata_2",
               "tableView_TWarning"};
const Page Statistics{"pushButton_Checkdata_Calculate", "label_Time1_Count", "", ""};

struct Window
{
    Window()
    {
        // The log end, once set, stays where the test puts it.
        confirmBound(window.findChild<QPushButton *>("pushButton_Set2_Warning"));
        setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
        setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
        // Two pages of ten rows on the production and log pages.
        window.findChild<QLineEdit *>("LineNumber_checkShengchang")->setText("10");
        window.findChild<QLineEdit *>("LineNumber_log")->setText("10");
    }

    QTableView *table(const Page &page) const
    {
        if (*page.table)
            return window.findChild<QTableView *>(page.table);
        return window.findChild<QWidget *>("scrollArea")->findChild<QTableView *>();
    }
    Shown shown(const Page &page) const
    {
        Shown result;
        result.title = window.findChild<QLabel *>(page.title)->text();
        if (*page.indicator)
            result.indicator = window.findChild<QLabel *>(page.indicator)->text();
        const QAbstractItemModel *model = table(page)->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            result.firstColumn << model->index(row, 0).data().toString();
        return result;
    }
    void press(const char *button) const
    {
        window.findChild<QPushButton *>(button)->click();
        waitForWaitedJobs();
    }

    zrReport window;
};

} // namespace

class tst_ReadFailures : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reasons_data();
    void reasons();
    void failedQueryKeepsTheResult_data();
    void failedQueryKeepsTheResult();
    void failedPageStepKeepsThePage();
    void lockedBeyondTheBusyTimeout_data();
    void lockedBeyondTheBusyTimeout();
    void damagedFile_data();
    void damagedFile();
    void unfinishedCleanupSaysSo();

private:
    // Makes every read of the production and log tables fail.
    void breakTables();

    std::unique_ptr<FixtureDb> m_db;
};

void tst_ReadFailures::init()
{
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->addRecords(15, [](int i) {
        return FixtureDb::Record(timeAt(i), i % 2 ? "A" : "B");
    }));
    QVERIFY(m_db->transaction([this] {
        for (int i = 0; i < 15; ++i)
            m_db->addLog(1, QStringLiteral("alarm %1").arg(i), timeAt(i));
    }));
}

void tst_ReadFailures::cleanup()
{
    m_db.reset();
}

void tst_ReadFailures::breakTables()
{
    QSqlQuery query(m_db->database());
    QVERIFY(query.exec("alter table wftable rename to wftable_gone"));
    QVERIFY(query.exec("alter table warningtable rename to warningtable_gone"));
}

void tst_ReadFailures::reasons_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no error") << QString() << QString();
    QTest::newRow("busy") << QString::number(SQLITE_BUSY) << "数据库正被其他程序占用";
    QTest::newRow("busy, extended") << QString::number(SQLITE_BUSY_SNAPSHOT) << "数据库正被其他程序占用";
    QTest::newRow("locked") << QString::number(SQLITE_LOCKED) << "数据库正被其他程序占用";
    QTest::newRow("cannot open") << QString::number(SQLITE_CANTOPEN) << "数据库文件不存在或无法打开";
    QTest::newRow("corrupt") << QString::number(SQLITE_CORRUPT) << "数据库文件已损坏";
    QTest::newRow("not a database") << QString::number(SQLITE_NOTADB) << "数据库文件已损坏";
    QTest::newRow("stopped on purpose") << QString::number(SQLITE_INTERRUPT) << QString();
    QTest::newRow("anything else") << QString::number(SQLITE_ERROR) << "no such table: x";
}

void tst_ReadFailures::reasons()
{
    QFETCH(QString, code);
    QFETCH(QString, reason);
    const QSqlError error = code.isEmpty()
        ? QSqlError()
        : QSqlError(QString(), QStringLiteral("no such table: x"), QSqlError::StatementError, code);
    QCOMPARE(ReadFailure::describe(error), reason);
}

void tst_ReadFailures::failedQueryKeepsTheResult_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("production") << 0;
    QTest::newRow("log") << 1;
    QTest::newRow("statistics") << 2;
}

void tst_ReadFailures::failedQueryKeepsTheResult()
{
    QFETCH(int, page);
    const Page &tested = page == 0 ? Production : page == 1 ? Log : Statistics;
    Window w;
    w.press(tested.query);
    QTRY_VERIFY(!w.shown(tested).firstColumn.isEmpty());   // the log page's rows come last
    const Shown before = w.shown(tested);

    breakTables();
    ModalAnswer answer;
    w.press(tested.query);
    QTRY_COMPARE(answer.seen().size(), 1);
    QVERIFY2(answer.seen().first().text.startsWith(QStringLiteral("无法读取数据库：")),
             qPrintable(answer.seen().first().text));
    QCOMPARE(answer.seen().first().icon, QMessageBox::Warning);
    QCOMPARE(w.shown(tested), before);
}

// A page that cannot be read leaves the page shown and its indicator as they were.
void tst_ReadFailures::failedPageStepKeepsThePage()
{
    Window w;
    w.press(Production.query);
    const Shown first = w.shown(Production);
    QCOMPARE(first.indicator, QStringLiteral("第1页 共2页"));

    breakTables();
    ModalAnswer answer;
    w.window.findChild<QPushButton *>("Next_checkShengchang")->click();
    QTRY_COMPARE(answer.seen().size(), 1);
    QVERIFY(answer.seen().first().text.startsWith(QStringLiteral("无法读取数据库：")));
    QCOMPARE(w.shown(Production), first);
    QVERIFY(w.window.findChild<QPushButton *>("Next_checkShengchang")->isEnabled());
}

// A lock held longer than the busy timeout is named as the reason.
void tst_ReadFailures::lockedBeyondTheBusyTimeout_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("warning");

    const QString locked = QStringLiteral("无法读取数据库：数据库正被其他程序占用");
    QTest::newRow("statistics") << "pushButton_Checkdata_Calculate" << 2 << locked;
    QTest::newRow("production page step") << "Next_checkShengchang" << 0 << locked;
    QTest::newRow("log query") << "pushButton_Wandring" << 1 << locked;
    // An export names the database and what to do.
    const QString database = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wheelhubwf.db")));
    QTest::newRow("production export")
        << "pushButton_SaveHistory" << 0
        << QStringLiteral("数据导出失败：读取数据库 %1 时出错（数据库正被其他程序占用），文件未保存。"
                          "请确认数据库文件完好、没有被其他程序锁定后重新导出。")
               .arg(database);
}

// A lock held longer than the busy timeout: the job gives up, names the
// lock as its reason (an export says it failed and leaves no file), and
// the result before stays; the file is sound afterwards.
void tst_ReadFailures::lockedBeyondTheBusyTimeout()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QString, warning);
    const Page &tested = page == 0 ? Production : page == 1 ? Log : Statistics;
    Window w;
    w.press(tested.query);
    QTRY_VERIFY(!w.shown(tested).firstColumn.isEmpty());
    const Shown before = w.shown(tested);

    QTemporaryDir folder;
    const QString exportPath = folder.filePath(QStringLiteral("export.csv"));
    QSqlQuery lock(m_db->database());
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ModalAnswer answer;
    if (button == QLatin1String("pushButton_SaveHistory"))
        answer.chooseFile(exportPath);
    w.window.findChild<QPushButton *>(button)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!answer.seen().isEmpty() && answer.seen().last().icon == QMessageBox::Warning,
                             4 * DataBaseSql::BusyTimeoutMs);
    QCOMPARE(answer.seen().last().text, warning);
    QVERIFY(waitForWaitedJobs());
    QVERIFY(lock.exec(QStringLiteral("COMMIT")));
    QCOMPARE(w.shown(tested), before);
    QVERIFY(!QFileInfo::exists(exportPath));
    QCOMPARE(integrityCheck(m_db->path()), QStringLiteral("ok"));
}

void tst_ReadFailures::damagedFile_data()
{
    QTest::addColumn<bool>("truncate");
    QTest::newRow("noise over its pages") << false;
    QTest::newRow("cut to half") << true;
}

// A file damaged in place while the window runs: the queries say so and
// show nothing, and the window writes nothing into it.
void tst_ReadFailures::damagedFile()
{
    QFETCH(bool, truncate);
    const QByteArray picture(3000, 'p');
    QVERIFY(m_db->addRecords(3000, [&picture](int i) {
        FixtureDb::Record record(timeAt(100 + i));
        record.pic = picture;
        return record;
    }));
    Window w;
    w.press(Production.query);
    const Shown before = w.shown(Production);

    QFile file(m_db->path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    if (truncate) {
        QVERIFY(file.resize(size / 2));
    } else {
        QVERIFY(file.seek(4096));
        QByteArray noise(int(size - 4096), '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((unsigned(i) * 7919u + 13u) & 0xffu);
        QCOMPARE(file.write(noise), noise.size());
    }
    file.close();
    const QByteArray damaged = ExportedFile::bytes(m_db->path());

    for (const Page &page : {Production, Statistics}) {
        ModalAnswer answer;
        w.press(page.query);
        QTRY_COMPARE(answer.seen().size(), 1);
        QVERIFY2(answer.seen().first().text.startsWith(QStringLiteral("无法读取数据库：")),
                 qPrintable(answer.seen().first().text));
    }
    QCOMPARE(w.shown(Production), before);
    QCOMPARE(ExportedFile::bytes(m_db->path()), damaged);
}

void tst_ReadFailures::unfinishedCleanupSaysSo()
{
    DetectDataDB db(m_db->path(), QStringLiteral("QSQLITE"));
    QVERIFY(db.openDataBase());
    QCOMPARE(WorkForDB(timeAt(5), 3).doWork(db), QString());   // a pass that finished

    breakTables();
    QCOMPARE(WorkForDB(timeAt(10), 1).doWork(db), QStringLiteral("系统自动清理未能完成，稍后重试"));
}

QTEST_MAIN(tst_ReadFailures)
#include "tst_readfailures.moc"
