// The log page through the real window: the kind box chooses the class or
// all of them (each row naming its kind), a search keeps to the messages
// holding its text as it is, the query counts and shows the first page
// newest first and can be cancelled, the pages step aligned and keep to the
// kind and period of the query shown.
#include "app/zrreport.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/jobwatcher.h"
#include "browse/logpage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/startupread.h"
#include "tests/support/writelock.h"

#include "db/timetext.h"

#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

namespace {

using namespace FixturePeriod;

QString pageText(int page, int pages)
{
    return QStringLiteral("第%1页 共%2页").arg(page).arg(pages);
}

QString titleText(int count)
{
    return QStringLiteral("从%1 到 %2 的记录 共%3条").arg(PeriodStart, PeriodEnd).arg(count);
}

// The widgets of the log page.
struct LogControls
{
    explicit LogControls(zrReport &window)
        : query(window.findChild<QPushButton *>("pushButton_Wandring"))
        , next(window.findChild<QPushButton *>("Next_checklog"))
        , previous(window.findChild<QPushButton *>("Prev_checklog"))
        , pageSize(window.findChild<QLineEdit *>("LineNumber_log"))
        , kind(window.findChild<QComboBox *>("comboBox_Wandring_Log"))
        , start(window.findChild<QLabel *>("label_Time1_warning"))
        , end(window.findChild<QLabel *>("label_Time2_warning"))
        , indicator(window.findChild<QLabel *>("showPage_Label_Checkdata_2"))
        , shown(window.findChild<QLabel *>("showNum_Label_Checkdata_2"))
        , title(window.findChild<QLabel *>("label_Tab3_Title"))
        , view(window.findChild<QTableView *>("tableView_TWarning"))
        , search(window.findChild<QLineEdit *>("lineEdit_LogSearch"))
    {
        // The start-up job is over before any job is counted.
        startupRead(window);
        confirmBound(window.findChild<QPushButton *>("pushButton_Set2_Warning"));
        setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
    }

    // Presses a button and waits until the statements it starts have been
    // answered and their results shown.
    bool press(QPushButton *button, int statements)
    {
        const int before = watcher.ended();
        button->click();
        return QTest::qWaitFor([&] { return watcher.ended() == before + statements; });
    }

    QStringList column(int column) const
    {
        QStringList texts;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    QStringList headers() const
    {
        const QAbstractItemModel *model = view->model();
        QStringList titles;
        for (int column = 0; column < model->columnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        return titles;
    }

    JobWatcher watcher;
    QPushButton *query;
    QPushButton *next;
    QPushButton *previous;
    QLineEdit *pageSize;
    QComboBox *kind;
    QLabel *start;
    QLabel *end;
    QLabel *indicator;
    QLabel *shown;
    QLabel *title;
    QTableView *view;
    QLineEdit *search;
};

// Times of the records first..last, newest first as the page lists them.
QStringList newestFirst(int first, int last)
{
    QStringList times;
    for (int i = last; i >= first; --i)
        times << timeAt(i);
    return times;
}

// The Cancel button of the window's waiting dialog.
QPushButton *waitingCancel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *cancel = widget->findChild<QPushButton *>(QStringLiteral("waitingCancel")))
            return cancel;
    }
    return nullptr;
}

// Adds `count` alarm records one second apart, "alarm 0" the oldest.
void addAlarms(FixtureDb &db, int count)
{
    QVERIFY(db.transaction([&] {
        for (int i = 0; i < count; ++i)
            db.addLog(1, QStringLiteral("alarm %1").arg(i), timeAt(i));
    }));
}

// 60 records of alarms and running states sharing whole hours, the newest
// an hour before the period's end, their keys in no order of time: the time
// slices a page is read in start and end where records are. Every third
// message holds "5%_x", others only look alike.
void addSharedTimes(FixtureDb &db)
{
    const QStringList looks{"5%_x", "5%ax", "5a_x", "55_x"};
    QVERIFY(db.transaction([&] {
        for (int i = 0; i < 60; ++i) {
            const int hour = i * 7 % 9;
            db.addLog(i % 4 ? 1 : 4,
                      QStringLiteral("m%1 %2").arg(i).arg(looks.at(i % 3 ? 1 + i / 3 % 3 : 0)),
                      timeAt((hour == 8 ? 10 : hour) * 3600));
        }
    }));
}

// The messages of the page read by its offset, newest first, as one plain
// statement: `logClass` 0 for all kinds, `part` empty for no search.
QStringList offsetPage(const FixtureDb &db, int logClass, const QString &part, int offset,
                       int size)
{
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("select message from warningtable where time >= ? and time <= ?"
                                 "%1%2 order by time desc, uid desc limit ? offset ?")
                      .arg(logClass ? QStringLiteral(" and class = ?") : QString(),
                           part.isEmpty() ? QString() : QStringLiteral(" and instr(message, ?) > 0")));
    QVariantList values{PeriodStart, PeriodEnd};
    if (logClass)
        values << logClass;
    if (!part.isEmpty())
        values << part;
    values << size << offset;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    QStringList messages;
    if (!query.exec())
        return {query.lastError().text()};
    while (query.next())
        messages << query.value(0).toString();
    return messages;
}

} // namespace

class tst_LogBrowser : public QObject
{
    Q_OBJECT

private slots:
    void kindChoosesTheClass_data();
    void kindChoosesTheClass();
    void searchTakesTheTextAsItIs_data();
    void searchTakesTheTextAsItIs();
    void searchCanBeCancelled();
    void pagesOfThirtyRecords();
    void pagesMatchTheOffsetStatement_data();
    void pagesMatchTheOffsetStatement();
    void emptyPeriod();
    void pagingKeepsToTheQueryShown();
    void emptyPageSizeBecomesTen();
    void endBoundFollowsTheClock_data();
    void endBoundFollowsTheClock();
};

void tst_LogBrowser::kindChoosesTheClass_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("kinds");

    QTest::newRow("alarms") << QStringLiteral("报警记录查询")
                            << QStringList{"alarm, later", "alarm"} << QStringList{"报警", "报警"};
    QTest::newRow("running state")
        << QStringLiteral("运行状态查询") << QStringList{"running 3", "running 2", "running 1"}
        << QStringList{"运行状态", "运行状态", "运行状态"};
    QTest::newRow("usage") << QStringLiteral("使用记录查询") << QStringList{"usage"}
                           << QStringList{"使用记录"};
    // Records of one second newest written first; a class the viewer has no
    // name for shows its number.
    QTest::newRow("all kinds")
        << QStringLiteral("全部类型查询")
        << QStringList{"alarm, later", "usage", "running 3", "running 2", "running 1",
                       "class two", "alarm"}
        << QStringList{"报警", "使用记录", "运行状态", "运行状态", "运行状态", "2", "报警"};
}

void tst_LogBrowser::kindChoosesTheClass()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, kinds);
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addLog(1, QStringLiteral("alarm"), timeAt(0));
    db.addLog(1, QStringLiteral("alarm, later"), timeAt(5));
    db.addLog(1, QStringLiteral("alarm, too early"), QStringLiteral("2024-05-06 07:59:59"));
    db.addLog(2, QStringLiteral("class two"), timeAt(1));
    for (int i = 1; i <= 3; ++i)
        db.addLog(4, QStringLiteral("running %1").arg(i), timeAt(i));
    db.addLog(5, QStringLiteral("usage"), timeAt(4));
    zrReport window;
    LogControls page(window);

    page.kind->setCurrentText(kind);
    QVERIFY(page.press(page.query, 2));
    QCOMPARE(page.column(1), messages);
    QCOMPARE(page.column(2), kinds);
    QCOMPARE(page.headers(), (QStringList{"时间", "信息", "类型"}));
    QCOMPARE(page.title->text(), titleText(messages.size()));
    QCOMPARE(page.indicator->text(), pageText(1, 1));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示%1条记录").arg(messages.size()));
}

void tst_LogBrowser::searchTakesTheTextAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("percent") << "%" << QStringList{"50% done"};
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
    QTest::newRow("quotes") << "'x'" << QStringList{"O'Brien 'x'"};
    QTest::newRow("backslash") << "\\" << QStringList{"C:\\line"};
    QTest::newRow("letter case") << "Alarm" << QStringList{"Alarm"};
    QTest::newRow("in several") << "b" << QStringList{"axb", "a_b"};
    QTest::newRow("none") << "%%" << QStringList{};
}

// The text is bound as it is: % and _ are no wildcards, a quote ends no
// string, and the case counts; the search keeps to the kind chosen.
void tst_LogBrowser::searchTakesTheTextAsItIs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    FixtureDb db(QCoreApplication::applicationDirPath());
    const QStringList stored{"50% done", "500 done", "a_b", "axb", "O'Brien 'x'", "Alarm",
                             "C:\\line", "alarm"};
    QVERIFY(db.transaction([&] {
        for (int i = 0; i < stored.size(); ++i)
            db.addLog(i == 1 ? 4 : 1, stored.at(i), timeAt(i));
        db.addLog(4, QStringLiteral("running a_b"), timeAt(9));
    }));
    zrReport window;
    LogControls page(window);
    page.search->setText(text);
    QVERIFY(page.press(page.query, messages.isEmpty() ? 1 : 2));
    QTRY_COMPARE(page.column(1), messages);
    QCOMPARE(page.title->text(), QStringLiteral("从%1 到 %2 信息含“%3”的记录 共%4条")
                                     .arg(PeriodStart, PeriodEnd, text)
                                     .arg(messages.size()));
}

// A search over a locked file waits in the waiting dialog, whose Cancel
// ends it: the result shown before stays.
void tst_LogBrowser::searchCanBeCancelled()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addAlarms(db, 3);
    zrReport window;
    LogControls page(window);
    QVERIFY(page.press(page.query, 2));
    const QString shown = page.title->text();

    WriteLock lock(db);
    QVERIFY(lock.isLocked());
    page.search->setText(QStringLiteral("alarm 1"));
    QTest::keyClick(page.search, Qt::Key_Return);
    QPushButton *cancel = nullptr;
    QTRY_VERIFY((cancel = waitingCancel()) && cancel->isVisible());
    cancel->click();
    QTRY_VERIFY(!cancel->isVisible());
    lock.release();
    QCOMPARE(page.title->text(), shown);
    QCOMPARE(page.column(1), (QStringList{"alarm 2", "alarm 1", "alarm 0"}));
}

void tst_LogBrowser::pagesOfThirtyRecords()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addAlarms(db, 30);
    zrReport window;
    LogControls page(window);
    page.pageSize->setText(QStringLiteral("10"));

    QVERIFY(page.press(page.query, 2));
    QCOMPARE(page.title->text(), titleText(30));
    QCOMPARE(page.indicator->text(), pageText(1, 3));
    QCOMPARE(page.column(0), newestFirst(20, 29));
    QCOMPARE(page.column(1).first(), QStringLiteral("alarm 29"));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示10条记录"));
    QVERIFY(page.next->isEnabled());

    QVERIFY(page.press(page.next, 1));
    QCOMPARE(page.indicator->text(), pageText(2, 3));
    QCOMPARE(page.column(0), newestFirst(10, 19));
    QVERIFY(page.previous->isEnabled());

    QVERIFY(page.press(page.next, 1));
    QCOMPARE(page.indicator->text(), pageText(3, 3));
    QCOMPARE(page.column(0), newestFirst(0, 9));
    QVERIFY(!page.next->isEnabled());

    QVERIFY(page.press(page.previous, 1));
    QCOMPARE(page.indicator->text(), pageText(2, 3));
    QCOMPARE(page.column(0), newestFirst(10, 19));
    QVERIFY(page.next->isEnabled());

    QVERIFY(page.press(page.previous, 1));
    QCOMPARE(page.indicator->text(), pageText(1, 3));
    QCOMPARE(page.column(0), newestFirst(20, 29));
    QVERIFY(!page.previous->isEnabled());
}

void tst_LogBrowser::pagesMatchTheOffsetStatement_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("logClass");
    QTest::addColumn<QString>("search");

    QTest::newRow("all kinds") << QStringLiteral("全部类型查询") << 0 << QString();
    QTest::newRow("alarms") << QStringLiteral("报警记录查询") << 1 << QString();
    QTest::newRow("running state") << QStringLiteral("运行状态查询") << 4 << QString();
    QTest::newRow("search, all kinds") << QStringLiteral("全部类型查询") << 0 << QStringLiteral("5%_x");
    QTest::newRow("search, alarms") << QStringLiteral("报警记录查询") << 1 << QStringLiteral("5%_x");
}

// Every step (on, back, last, first, a page by its number) shows the rows the plain offset
// statement reads for that page, also where records of one second cross a
// page's edge.
void tst_LogBrowser::pagesMatchTheOffsetStatement()
{
    QFETCH(QString, kind);
    QFETCH(int, logClass);
    QFETCH(QString, search);
    FixtureDb db(QCoreApplication::applicationDirPath());
    addSharedTimes(db);
    zrReport window;
    LogControls page(window);
    auto *first = window.findChild<QPushButton *>("First_checklog");
    auto *last = window.findChild<QPushButton *>("Last_checklog");
    constexpr int Size = 4;
    page.pageSize->setText(QString::number(Size));
    page.kind->setCurrentText(kind);
    page.search->setText(search);
    QVERIFY(page.press(page.query, 2));
    // A limit of -1 reads them all.
    const int count = offsetPage(db, logClass, search, 0, -1).size();
    QVERIFY(count > 3 * Size);
    const int lastOffset = (count - 1) / Size * Size;

    const QList<QPair<QPushButton *, int>> steps{
        {page.next, Size},     {page.next, 2 * Size}, {page.previous, Size},
        {last, lastOffset},    {page.previous, lastOffset - Size},
        {page.next, lastOffset}, {first, 0}};
    QCOMPARE(page.column(1), offsetPage(db, logClass, search, 0, Size));
    for (const auto &step : steps) {
        QVERIFY(page.press(step.first, 1));
        QCOMPARE(page.column(1), offsetPage(db, logClass, search, step.second, Size));
    }
    // Enter in the page box goes to the page of that number.
    auto *pageBox = window.findChild<QLineEdit *>("PageNumber_log");
    pageBox->setText(QStringLiteral("3"));
    const int before = page.watcher.ended();
    QTest::keyClick(pageBox, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return page.watcher.ended() == before + 1; }));
    QCOMPARE(page.column(1), offsetPage(db, logClass, search, 2 * Size, Size));
}

void tst_LogBrowser::emptyPeriod()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addLog(1, QStringLiteral("before"), QStringLiteral("2024-05-06 07:00:00"));
    db.addLog(4, QStringLiteral("other kind"), timeAt(0));
    zrReport window;
    LogControls page(window);

    QVERIFY(page.press(page.query, 2));
    QCOMPARE(page.title->text(), titleText(0));
    QCOMPARE(page.indicator->text(), pageText(0, 0));
    QCOMPARE(page.column(0), QStringList());
    QCOMPARE(page.headers(), (QStringList{"时间", "信息", "类型"}));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示0条记录"));
}

// The page steps read the kind and period of the query whose count is shown,
// not what the boxes say now.
void tst_LogBrowser::pagingKeepsToTheQueryShown()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addAlarms(db, 30);
    for (int i = 0; i < 5; ++i)
        db.addLog(4, QStringLiteral("running %1").arg(i), timeAt(i));
    zrReport window;
    LogControls page(window);
    page.pageSize->setText(QStringLiteral("10"));
    QVERIFY(page.press(page.query, 2));

    page.kind->setCurrentText(QStringLiteral("运行状态查询"));
    setPagePeriod<LogPage>(window, timeAt(15), PeriodEnd);
    QVERIFY(page.press(page.next, 1));
    QCOMPARE(page.indicator->text(), pageText(2, 3));
    QCOMPARE(page.column(0), newestFirst(10, 19));
    QCOMPARE(page.column(1).last(), QStringLiteral("alarm 10"));
}

void tst_LogBrowser::emptyPageSizeBecomesTen()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addAlarms(db, 25);
    zrReport window;
    LogControls page(window);
    page.pageSize->clear();

    QVERIFY(page.press(page.query, 2));
    QCOMPARE(page.pageSize->text(), QStringLiteral("10"));
    QCOMPARE(page.indicator->text(), pageText(1, 3));
    QCOMPARE(page.column(0), newestFirst(15, 24));
}

void tst_LogBrowser::endBoundFollowsTheClock_data()
{
    QTest::addColumn<bool>("operatorSetsEnd");

    QTest::newRow("end not set: it follows the clock") << false;
    QTest::newRow("end set with OK: it stays") << true;
}

// An alarm written after the window started, stamped after its start-up
// time, shows on the next query while the operator has not set the end.
void tst_LogBrowser::endBoundFollowsTheClock()
{
    QFETCH(bool, operatorSetsEnd);
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    QVERIFY(startupRead(window));
    JobWatcher watcher;
    auto *end = window.findChild<QLabel *>("label_Time2_warning");
    const QString startUp = end->text();
    if (operatorSetsEnd)
        confirmBound(window.findChild<QPushButton *>("pushButton_Set2_Warning"));
    QCOMPARE(end->text(), startUp);

    const QDateTime later = QDateTime::fromString(startUp, TimeText::format()).addSecs(1);
    db.addLog(1, QStringLiteral("at start-up"), startUp);
    db.addLog(1, QStringLiteral("later"), TimeText::of(later));
    // The clock passes the later alarm's stamp.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime() >= later.addSecs(1), 5000);

    auto *view = window.findChild<QTableView *>("tableView_TWarning");
    window.findChild<QPushButton *>("pushButton_Wandring")->click();
    QTRY_COMPARE(watcher.ended(), 2);
    QStringList messages;
    for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
        messages << view->model()->index(row, 1).data().toString();
    if (operatorSetsEnd) {
        QCOMPARE(messages, QStringList{"at start-up"});
        QCOMPARE(end->text(), startUp);
    } else {
        QCOMPARE(messages, (QStringList{"later", "at start-up"}));
        QVERIFY2(end->text() > TimeText::of(later), qPrintable(end->text()));
    }
}

QTEST_MAIN(tst_LogBrowser)
#include "tst_logbrowser.moc"
