// The window starting on its databases beside the executable, on broken
// input, and shutting down while statements still run.
#include "app/zrreport.h"
#include "tests/support/modalanswer.h"
#include "tests/support/inifile.h"
#include "tests/support/databasenotice.h"
#include "tests/support/fixturedb.h"
#include "tests/support/startupread.h"
#include "tests/support/writelock.h"

#include <QtTest>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QStackedWidget>
#include <QStatusBar>

#include <memory>

namespace {

// Needs a running QCoreApplication, and looks in the executable's folder. The settings file
// rimscan.ini is instead opened by its bare name, so it lies in the working directory.
QString appFile(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// Runs the statements in order and stops at the first that fails. A failing QVERIFY returns only
// from this helper: the test is marked as failed, but its caller carries on.
void runSql(const QString &path, const QStringList &statements)
{
    // The inner block destroys the database handle and its queries before removeDatabase(), which
    // would otherwise warn that the connection is still in use. Removing it lets the next call
    // register the same name again.
    const QString name = QStringLiteral("setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &sql : statements)
            QVERIFY2(QSqlQuery(db).exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(name);
}

// Replaces whatever the file held; the bytes reach the disk when the QFile closes at the end of
// the function.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, so a missing file fails the comparisons in
// brokenInput(), which are made only against non-empty contents.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The table is created without "if not exists", so this works only while no template database is
// there; cleanup() sees to that between tests. The ids follow the order of the list.
void writeModels(const QStringList &models)
{
    QDir(QCoreApplication::applicationDirPath()).mkpath("pattern");
    QStringList statements{"create table modelTable (id integer primary key, model text)"};
    for (const QString &model : models)
        statements << QStringLiteral("insert into modelTable (model) values ('%1')").arg(model);
    runSql(appFile("pattern/modelTemplate.db"), statements);
}

// The results are ignored because a test may have made only some of these, or none.
void removeFixtures()
{
    QFile::remove(appFile("wheelhubwf.db"));
    QDir(appFile("pattern")).removeRecursively();
    QFile::remove("rimscan.ini");
}

// Global because a Qt message handler is a plain function pointer and cannot carry an object of
// its own.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        g_warnings << message;
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and after each data row, failed ones included, so
    // no test finds files that an earlier one left beside the executable.
    void cleanup();
    void startsOnItsDatabases();
    void modelListWithNG();
    void brokenInput_data();
    void brokenInput();
    void navigation();
    void closesWhileStatementsRun();
    void databasesNamedInTheSettings();
    void databaseInAMissingFolder();
    void startsUnderAWriteLock_data();
    void startsUnderAWriteLock();
};

void tst_Startup::cleanup()
{
    removeFixtures();
}

void tst_Startup::startsOnItsDatabases()
{
    {
        // This window must be gone before runSql() writes to the same file, and it must come
        // first, because the insert below relies on its tables.
        zrReport bare;   // creates an empty detection database with its tables
        QVERIFY(startupRead(bare));
    }
    runSql(appFile("wheelhubwf.db"),
           {"insert into wftimetable_2 (type, starttime, endtime) values "
            "('夜班', '20:00:00', '08:00:00'), ('早班', '08:00:00', '20:00:00')"});
    // The mixed case and order are deliberate input: sorted by character code the list would read
    // A10, B-17, a9, while the check below expects the order of insertion after the two fixed
    // entries.
    writeModels({"B-17", "a9", "A10"});

    const QDate today = QDate::currentDate();
    zrReport window;
    QVERIFY(startupRead(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("数据记录查看"));
    const QString day = today.toString("yyyy-MM-dd");
    QCOMPARE(window.findChild<QLabel *>("label_Time1_History")->text(), day + " 00:00:00");
    QCOMPARE(window.findChild<QLabel *>("label_Time2_History")->text(), day + " 23:59:59");
    QCOMPARE(window.findChild<QLabel *>("label_Time1_Count")->text(), day + " 00:00:00");
    QCOMPARE(window.findChild<QLabel *>("label_Time2_Count")->text(), day + " 23:59:59");
    QCOMPARE(window.findChild<QLabel *>("label_Time1_warning")->text(), day + " 00:00:00");
    // Only the day is compared here; the time of day in this label is left open.
    QVERIFY(window.findChild<QLabel *>("label_Time2_warning")->text().startsWith(day));

    // The night shift comes first although it starts at 20:00 and the early one at 08:00, so the
    // check also shows that the shifts keep their table order behind the fixed first entry.
    const QStringList shifts{"全天", "夜班", "早班"};
    QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Banci")), shifts);
    QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Banci_Calculate")), shifts);
    QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Wandring_Log")),
             QStringList({"报警记录查询", "运行状态查询", "使用记录查询", "全部类型查询"}));
    auto *models = window.findChild<QComboBox *>("comboBox_Model");
    QCOMPARE(items(models), QStringList({"全部", "NG", "B-17", "a9", "A10"}));
    QVERIFY(models->isEditable());
    QCompleter *completer = models->completer();
    QVERIFY(completer);
    // The lower-case prefix has to find "B-17", which proves that completion ignores case.
    completer->setCompletionPrefix("b-");
    QCOMPARE(completer->currentCompletion(), QStringLiteral("B-17"));

    QCOMPARE(window.findChild<QStackedWidget *>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(window.findChild<QLabel *>("label_Title")->text(), QStringLiteral("生产数据查询"));
    QCOMPARE(window.findChild<QLabel *>("showPage_Label_Checkdata")->text(),
             QStringLiteral("第0页 共0页"));
    QCOMPARE(window.findChild<QLabel *>("showNum_Label_Checkdata_2")->text(),
             QStringLiteral("共显示0条记录"));
}

void tst_Startup::modelListWithNG()
{
    // With NG already in the table, the list must hold it once, at its place in the table, and not
    // a second time behind the first entry.
    writeModels({"X1", "NG", "X2"});
    zrReport window;
    QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Model")),
             QStringList({"全部", "X1", "NG", "X2"}));
}

void tst_Startup::brokenInput_data()
{
    QTest::addColumn<QByteArray>("database");   // empty: no file
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("patternFolder");
    // The fixed seed gives the same 32 KiB in each run, so a failure can be repeated. bounded(256)
    // yields 0 to 255, which covers every byte value.
    QByteArray noise(32 * 1024, '\0');
    QRandomGenerator generator(11);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << noise << QByteArray() << true;
    QTest::newRow("missing database and pattern") << QByteArray() << QByteArray() << false;
    QTest::newRow("broken ini") << QByteArray() << noise << true;
    // A single newline stands in for an empty file, since an empty array in this column means that
    // no file is written.
    QTest::newRow("empty ini") << QByteArray() << QByteArray("\n") << true;
}

void tst_Startup::brokenInput()
{
    QFETCH(QByteArray, database);
    QFETCH(QByteArray, settings);
    QFETCH(bool, patternFolder);
    if (!database.isEmpty())
        writeFile(appFile("wheelhubwf.db"), database);
    if (!settings.isEmpty())
        writeFile("rimscan.ini", settings);
    // The folder is made without a model database in it, so the last check of this test can tell
    // whether the window created one.
    if (patternFolder)
        QDir(QCoreApplication::applicationDirPath()).mkpath("pattern");
    {
        // The block ends the window's life before the files are read back, so anything written
        // while it closes would show up in the comparison too.
        zrReport window;
        window.show();
        QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Banci")), QStringList{"全天"});
        QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Model")),
                 QStringList({"全部", "NG"}));
        QCOMPARE(window.windowTitle(), QStringLiteral("数据记录查看"));
    }
    if (!database.isEmpty())
        QCOMPARE(fileBytes(appFile("wheelhubwf.db")), database);
    if (!settings.isEmpty())
        QCOMPARE(fileBytes("rimscan.ini"), settings);
    QVERIFY(!QFile::exists(appFile("pattern/modelTemplate.db")));
}

void tst_Startup::navigation()
{
    zrReport window;
    auto *list = window.findChild<QListWidget *>("check_listWidget");
    auto *pages = window.findChild<QStackedWidget *>("stackedWidget");
    auto *title = window.findChild<QLabel *>("label_Title");
    const QStringList names{"page_2", "page_3", "page"};
    const QStringList titles{"生产数据查询", "生产数据统计", "日志记录"};
    // Until the first result the production title bears the page's name.
    QCOMPARE(window.findChild<QLabel *>("label_Tab2_Title")->text(), titles[0]);
    // Going down from 2 ends on row 0 with a real change of row, so its page and title are tested
    // as the result of a selection and not as the state at startup. The row also indexes both
    // lists above: row 2 leads to "page" and "日志记录".
    for (int row : {2, 1, 0}) {
        list->setCurrentRow(row);
        QCOMPARE(pages->currentWidget()->objectName(), names[row]);
        QCOMPARE(title->text(), titles[row]);
        QCOMPARE(list->item(row)->sizeHint().height(), 45);
    }
}

void tst_Startup::closesWhileStatementsRun()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // Deleted on every way out, so a failure here does not abort the tests after it.
    auto window = std::make_unique<zrReport>();
    // The station's write lock holds the production query and the statistics
    // run in their first statements.
    WriteLock lock(db);
    // Without the lock the statements could finish before the window is destroyed, and the test
    // would prove nothing.
    QVERIFY(lock.isLocked());
    window->findChild<QPushButton *>("pushButton_Checkdata_Calculate")->click();
    window->findChild<QPushButton *>("pushButton_Checkdata")->click();
    // The workers report that they are counting just before their statement
    // runs; the waiting dialog takes up what they say.
    const auto counting = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle().startsWith(QStringLiteral("正在获取数量")))
                return true;
        }
        return false;
    };
    QTRY_VERIFY(counting());

    g_warnings.clear();
    // The handler is installed only around the destruction and put back before the checks, so
    // their own failure messages take the usual way out.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QElapsedTimer timer;
    timer.start();
    // The lock is still held here, so the statements cannot end by themselves; the window has to
    // be gone within 1.5 seconds all the same.
    window.reset();
    const qint64 elapsed = timer.elapsed();
    qInstallMessageHandler(previous);
    QVERIFY2(elapsed < 1500, qPrintable(QString::number(elapsed)));
    // Only messages that mention QThread count as a failure; if there is one, everything collected
    // is printed with it.
    QVERIFY2(g_warnings.filter("QThread").isEmpty(), qPrintable(g_warnings.join('\n')));
}

// The settings may name the databases, relative to the settings' folder.
void tst_Startup::databasesNamedInTheSettings()
{
    // Lies below the working directory, so that the relative path written into the settings is a
    // plain folder name such as data-Ab12Cd.
    QTemporaryDir elsewhere(QDir::current().filePath(QStringLiteral("data-XXXXXX")));
    FixtureDb db(elsewhere.path());
    // Stamped with the present time so that it falls into the window's preset range, today from
    // 00:00:00 to 23:59:59, and the query finds it without any field being set.
    QVERIFY(db.addRecord(FixtureDb::Record(
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))))
            > 0);
    QVERIFY(db.writeModels({"from the settings"}));
    const QString folder = QDir::current().relativeFilePath(elsewhere.path());
    // One arg() call fills both places marked %1. The settings have to exist before the window is
    // constructed.
    IniFile ini(QStringLiteral("[General]\ndatabase=%1/wheelhubwf.db\nmodels=%1/pattern/modelTemplate.db\n")
                    .arg(folder).toUtf8());

    zrReport window;
    QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Model")),
             QStringList({"全部", "NG", "from the settings"}));
    window.findChild<QPushButton *>("pushButton_Checkdata")->click();
    QTRY_COMPARE(window.findChild<QLabel *>("label_Number")->text(), QStringLiteral("1"));
    // Naming a database in the settings must also keep the window from creating one at the usual
    // place.
    QVERIFY(!QFileInfo::exists(appFile("wheelhubwf.db")));
}

// A database named in a folder that does not exist is reported, and no file
// is made anywhere.
void tst_Startup::databaseInAMissingFolder()
{
    // An absolute path this time, so the notice can be compared with exactly the path that was
    // configured.
    const QString missing = QDir::current().filePath(QStringLiteral("no-such-folder/wheelhubwf.db"));
    IniFile ini(QStringLiteral("[General]\ndatabase=%1\n").arg(missing).toUtf8());
    zrReport window;
    ModalAnswer answer;
    window.findChild<QPushButton *>("pushButton_Checkdata")->click();
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().text, DatabaseNotice::missing(missing));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!QFileInfo::exists(appFile("wheelhubwf.db")));
}

void tst_Startup::startsUnderAWriteLock_data()
{
    QTest::addColumn<bool>("withTables");
    QTest::newRow("the station's file") << true;
    QTest::newRow("a file without tables yet") << false;
}

// While another program holds the write lock the window comes up at once,
// well within one busy timeout; the shift lists fill, with a note, as soon
// as the file can be read, and the tables are made only then.
void tst_Startup::startsUnderAWriteLock()
{
    QFETCH(bool, withTables);
    FixtureDb db(QCoreApplication::applicationDirPath());
    if (withTables) {
        QVERIFY(db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"),
                            QStringLiteral("20:00:00")) > 0);
    } else {
        // Leaves a database file without the three tables, so the window has to create them itself
        // once the lock is gone.
        for (const char *table : {"wftable", "wftimetable_2", "warningtable"})
            QVERIFY(QSqlQuery(db.database()).exec(QStringLiteral("drop table %1").arg(table)));
    }
    // Taken after the fixture's own writes, which the lock would otherwise hold up, and before the
    // window is constructed.
    WriteLock lock(db);
    QVERIFY(lock.isLocked());

    QElapsedTimer clock;
    clock.start();
    zrReport window;
    const qint64 constructed = clock.elapsed();
    QVERIFY2(constructed < 4000, qPrintable(QString::number(constructed)));
    auto *shifts = window.findChild<QComboBox *>("comboBox_Banci");
    // Only the fixed entry can be there yet, because the shift table has not been read.
    QCOMPARE(items(shifts), QStringList{"全天"});
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                              QStringLiteral("数据库正被另一个程序使用，班次列表稍后读取"), 20000);

    lock.release();
    // Without tables the list looks the same before and after, since a newly made shift table is
    // empty; that row rests on the status message and the table checks below.
    const QStringList expected = withTables ? QStringList{"全天", "早班"} : QStringList{"全天"};
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                              QStringLiteral("数据库已可以读取，班次列表已更新"), 30000);
    // Compared without waiting: the lists must already be filled when the message announces it.
    QCOMPARE(items(shifts), expected);
    QCOMPARE(items(window.findChild<QComboBox *>("comboBox_Banci_Calculate")), expected);
    // The count itself is not looked at; the statement succeeds only if the table exists.
    for (const char *table : {"wftable", "wftimetable_2", "warningtable"})
        QVERIFY(QSqlQuery(db.database()).exec(QStringLiteral("select count(*) from %1").arg(table)));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// afterwards because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
