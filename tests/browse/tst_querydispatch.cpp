// The query buttons through the real window: the period checks against the
// chosen shift with their messages, the busy guards, and the periods that
// choosing a shift sets.
#include "tests/browse/boundpicker.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/waiting.h"

#include <QtTest>
#include <QSqlQuery>

namespace {

// These texts are compared whole with what the window shows, so a change of wording there has to
// be made here too. BadDate is expected for the whole day on both pages; BadCountDate replaces it
// on the count page once a shift other than an overnight one is chosen.
const QString BadDate = QStringLiteral("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询");
const QString BadCountDate = QStringLiteral("您选择的日期不合理，请您重新起始日期，再查询");
const QString Overnight =
    QStringLiteral("您选择的班次时间是隔夜的，请您重新选择一下当前查询的日期，再查询");
const QString Busy = QStringLiteral("正在查询数据，请稍后");
// The shift box's entry for no particular shift. addShifts does not add it, so it has to come from
// the window.
const QString WholeDay = QStringLiteral("全天");

// The text must match the pattern exactly, without seconds; anything else gives an invalid
// QDateTime and no error.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
}

// The widgets of one query page and the set buttons of its period.
struct QueryPage
{
    // Any page name but "history" means the count page. A widget that is not found leaves a null
    // pointer, and the pointers are good only as long as the window lives.
    QueryPage(zrReport &window, const QString &page)
    {
        const bool history = page == QLatin1String("history");
        query = window.findChild<QPushButton *>(history ? "pushButton_Checkdata"
                                                        : "pushButton_Checkdata_Calculate");
        setStart = window.findChild<QPushButton *>(history ? "pushButton_Set1_History"
                                                           : "pushButton_Set1_Count");
        setEnd = window.findChild<QPushButton *>(history ? "pushButton_Set2_History"
                                                         : "pushButton_Set2_Count");
        shift = window.findChild<QComboBox *>(history ? "comboBox_Banci"
                                                      : "comboBox_Banci_Calculate");
        start = window.findChild<QLabel *>(history ? "label_Time1_History" : "label_Time1_Count");
        end = window.findChild<QLabel *>(history ? "label_Time2_History" : "label_Time2_Count");
    }

    QPushButton *query = nullptr;
    QPushButton *setStart = nullptr;
    QPushButton *setEnd = nullptr;
    QComboBox *shift = nullptr;
    QLabel *start = nullptr;
    QLabel *end = nullptr;
};

// One shift for each case the period rules tell apart: start after end (overnight), start before
// end, equal times, and a start that is no time at all. Both callers add them before they build
// the window.
void addShifts(FixtureDb &db)
{
    db.addShift(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("08:00:00"));
    db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    db.addShift(QStringLiteral("等班"), QStringLiteral("08:00:00"), QStringLiteral("08:00:00"));
    db.addShift(QStringLiteral("坏班"), QStringLiteral("xx"), QStringLiteral("08:00:00"));
}

// Keeps the message boxes in the order they were shown. The dialogs that pick a date are recorded
// in the same list and are left out here.
QStringList texts(const QVector<ModalAnswer::Seen> &seen)
{
    QStringList result;
    for (const ModalAnswer::Seen &box : seen) {
        if (box.className == QLatin1String("QMessageBox"))
            result << box.text;
    }
    return result;
}

} // namespace

class tst_QueryDispatch : public QObject
{
    Q_OBJECT
private slots:
    void periodCheck_data();
    void periodCheck();
    void busyQuery_data();
    void busyQuery();
    void shiftSelection_data();
    void shiftSelection();
    void exportHasNoPeriodCheck();
};

void tst_QueryDispatch::periodCheck_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("message");   // empty: the query runs

    // Used as start and end in this order they make a period that ends 23 hours before it starts.
    const QDateTime late = at("2024-05-02 10:00");
    const QDateTime early = at("2024-05-01 11:00");
    for (const QString page : {"history", "count"}) {
        const QString shiftDate = page == QLatin1String("history") ? BadDate : BadCountDate;
        const QByteArray prefix = page.toLatin1() + ": ";
        QTest::newRow(prefix + "whole day, start a day late")
            << page << WholeDay << late << early << BadDate;
        QTest::newRow(prefix + "overnight shift, start a day late")
            << page << "夜班" << late << early << Overnight;
        QTest::newRow(prefix + "day shift, start a day late")
            << page << "早班" << late << early << shiftDate;
        QTest::newRow(prefix + "equal times, start a day late")
            << page << "等班" << late << early << shiftDate;
        QTest::newRow(prefix + "unreadable start time, start a day late")
            << page << "坏班" << late << early << shiftDate;
        // An end before the start holds no record: it is said before any query.
        QTest::newRow(prefix + "same day, end time earlier")
            << page << "早班" << at("2024-05-01 12:00") << early << shiftDate;
        // The one valid period: from 20:00 to 11:00 of the next day, 15 hours. The empty message
        // tells the test that the query has to run.
        QTest::newRow(prefix + "overnight shift over two days")
            << page << "夜班" << at("2024-04-30 20:00") << early << QString();
    }
}

// A period whose end lies before its start fails the check; a failed check
// shows its message, starts nothing and leaves the button ready for the next
// try.
void tst_QueryDispatch::periodCheck()
{
    QFETCH(QString, page);
    QFETCH(QString, shift);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, message);

    FixtureDb db(QCoreApplication::applicationDirPath());
    addShifts(db);
    zrReport window;
    QVERIFY(startupRead(window));
    ModalAnswer answer;
    QueryPage query(window, page);
    ProductionControls production(window);
    // The shift comes before the bounds because choosing one sets the period itself and would
    // overwrite them. The comparison below catches a shift missing from the list, as a box that
    // cannot be edited ignores an unknown text.
    query.shift->setCurrentText(shift);
    QCOMPARE(query.shift->currentText(), shift);
    pickBound(answer, query.setStart, start);
    pickBound(answer, query.setEnd, end);
    // Two dialogs, one for each bound: picking them brought up no message of its own.
    QCOMPARE(answer.seen().size(), 2);

    // Emptied so that text found here later must come from this query; after a failed check it has
    // to be still empty.
    production.title->clear();
    query.query->click();
    if (message.isEmpty()) {
        QCOMPARE(texts(answer.seen()), QStringList());
        // The fixture holds shifts but no records, so the history query ends with this remark. For
        // the count page the check stops at no message having been shown.
        if (page == QLatin1String("history"))
            QTRY_VERIFY(production.title->text().endsWith(QStringLiteral(" 该时段没有记录")));
        return;
    }
    QCOMPARE(texts(answer.seen()), QStringList{message});
    const ModalAnswer::Seen box = answer.seen().last();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("提示"));
    QCOMPARE(production.title->text(), QString());

    // A second press must give the same message again, not the busy one, which shows that the
    // failed check has released its guard.
    query.query->click();
    QCOMPARE(texts(answer.seen()), (QStringList{message, message}));
}

void tst_QueryDispatch::busyQuery_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");   // whose period is made invalid; empty for none

    QTest::newRow("production") << "pushButton_Checkdata" << "history";
    QTest::newRow("statistics") << "pushButton_Checkdata_Calculate" << "count";
    QTest::newRow("log") << "pushButton_Wandring" << QString();
}

// A query button pressed again while its branch still runs (here inside the
// date prompt, or while the log query waits for its count) is turned away;
// once the branch and its job have ended the button works again.
void tst_QueryDispatch::busyQuery()
{
    QFETCH(QString, button);
    QFETCH(QString, page);

    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    ModalAnswer answer;
    auto *query = window.findChild<QPushButton *>(button);
    QStringList expected;
    QSqlQuery lock(db.database());
    if (!page.isEmpty()) {
        QueryPage periods(window, page);
        pickBound(answer, periods.setStart, at("2024-05-02 10:00"));
        pickBound(answer, periods.setEnd, at("2024-05-01 10:00"));
        // Runs inside the first date prompt, while the first click has not returned yet. The press
        // in here brings up the busy message, then OK ends the prompt. It serves that one box: if
        // it also ran for the prompt of the last press, a second busy message would be in the
        // list.
        answer.answer([query](QWidget *dateBox) {
            query->click();
            qobject_cast<QMessageBox *>(dateBox)->button(QMessageBox::Ok)->click();
        });
        expected << BadDate << Busy << BadDate;
    } else {
        // The log count waits behind a writer's lock until the second press is done.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // Fires when the event loop next runs, after the first press has started the log query.
        // The press has to come before the COMMIT: with the lock gone the count could finish
        // first, and nothing would be busy any more.
        QTimer::singleShot(0, query, [query, &lock] {
            query->click();
            lock.exec(QStringLiteral("COMMIT"));
        });
        // The presses before and after add no box, so one busy message is the whole list.
        expected << Busy;
    }
    query->click();
    // The job of the first press has to be over before the next press, which would otherwise be
    // turned away as well.
    QVERIFY(waitForWaitedJobs());
    query->click();
    QVERIFY(waitForWaitedJobs());
    QCOMPARE(texts(answer.seen()), expected);
    // Both kinds of box are in the list: messages carry the information icon, the dialogs that
    // picked the bounds carry none.
    for (const ModalAnswer::Seen &box : answer.seen())
        QCOMPARE(box.icon, box.className == QLatin1String("QMessageBox") ? QMessageBox::Information
                                                                         : QMessageBox::NoIcon);
}

void tst_QueryDispatch::shiftSelection_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");

    // A shift is laid on the day of the end bound, whatever its time of day. Overnight, it ends on
    // 2 May at 08:00 and starts the evening before, on 1 May at 20:00; a start picked on 20 April
    // or on 9 May gives the same result.
    const QDateTime end = at("2024-05-02 15:00");
    for (const QString page : {"history", "count"}) {
        const QByteArray prefix = page.toLatin1() + ": ";
        QTest::newRow(prefix + "overnight")
            << page << at("2024-04-20 10:00") << end << "夜班" << "2024-05-01 20:00:00"
            << "2024-05-02 08:00:00";
        QTest::newRow(prefix + "overnight, start after end")
            << page << at("2024-05-09 10:00") << end << "夜班" << "2024-05-01 20:00:00"
            << "2024-05-02 08:00:00";
        QTest::newRow(prefix + "day shift")
            << page << at("2024-04-20 10:00") << end << "早班" << "2024-05-02 08:00:00"
            << "2024-05-02 20:00:00";
        // Equal times count as overnight, giving a full 24 hours and not an empty period.
        QTest::newRow(prefix + "equal times")
            << page << at("2024-05-02 10:00") << end << "等班" << "2024-05-01 08:00:00"
            << "2024-05-02 08:00:00";
        // The unreadable start is taken as midnight. That lies before 08:00, so the period stays
        // within the one day.
        QTest::newRow(prefix + "unreadable start time")
            << page << at("2024-04-20 10:00") << end << "坏班" << "2024-05-02 00:00:00"
            << "2024-05-02 08:00:00";
        // The whole day keeps the day of the start bound unless it lies after the end: 3 May is
        // pulled back to 1 May, while 28 April in the next row stays.
        QTest::newRow(prefix + "whole day, start after end")
            << page << at("2024-05-03 10:00") << at("2024-05-01 15:00") << WholeDay
            << "2024-05-01 00:00:00" << "2024-05-01 23:59:59";
        QTest::newRow(prefix + "whole day over several days")
            << page << at("2024-04-28 10:00") << at("2024-05-01 15:00") << WholeDay
            << "2024-04-28 00:00:00" << "2024-05-01 23:59:59";
    }
}

void tst_QueryDispatch::shiftSelection()
{
    QFETCH(QString, page);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, shift);
    QFETCH(QString, startText);
    QFETCH(QString, endText);

    FixtureDb db(QCoreApplication::applicationDirPath());
    addShifts(db);
    zrReport window;
    QVERIFY(startupRead(window));
    ModalAnswer answer;
    QueryPage chosen(window, page);
    QueryPage other(window, page == QLatin1String("history") ? "count" : "history");
    // Setting the entry that is already current changes nothing and so would not set the period.
    // Another shift is chosen first, and before the bounds are picked, because it sets them too.
    if (shift == WholeDay)
        chosen.shift->setCurrentText(QStringLiteral("早班"));
    pickBound(answer, chosen.setStart, start);
    pickBound(answer, chosen.setEnd, end);
    // Read before the shift changes: the two pages keep separate periods, and a choice on one must
    // leave the other's labels alone.
    const QString otherStart = other.start->text();
    const QString otherEnd = other.end->text();

    chosen.shift->setCurrentText(shift);
    QCOMPARE(chosen.start->text(), startText);
    QCOMPARE(chosen.end->text(), endText);
    QCOMPARE(other.start->text(), otherStart);
    QCOMPARE(other.end->text(), otherEnd);
}

// The export buttons go straight to their export: an invalid period does not
// stop them, an empty table does.
void tst_QueryDispatch::exportHasNoPeriodCheck()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    ModalAnswer answer;
    QueryPage periods(window, "history");
    pickBound(answer, periods.setStart, at("2024-05-02 10:00"));
    pickBound(answer, periods.setEnd, at("2024-05-01 10:00"));

    // Nothing has been queried, so the table is empty. The list must hold the warning about
    // missing data alone; a message about the dates would mean that the period had been checked.
    window.findChild<QPushButton *>("pushButton_SaveHistory")->click();
    QCOMPARE(texts(answer.seen()), QStringList{QStringLiteral("没有数据，请重新查询")});
    QCOMPARE(answer.seen().last().icon, QMessageBox::Warning);
}

QTEST_MAIN(tst_QueryDispatch)
#include "tst_querydispatch.moc"
