// Picking the window's period bounds in the date-time dialog.
#include "app/zrreport.h"
#include "db/timetext.h"
#include "timepick/digits.h"
#include "timepick/qclockdlg.h"
#include "timepick/qtimedlg.h"

#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The seconds have to be part of the format: the tests tell a start from an end by them, 00
// against 59. The same format parses both the window's bound labels and the literal bounds given
// to the dialog.
const QString periodFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// Shifts that give bounds with seconds: one whose hour and minute are 0 and
// one where only the hour box changes on loading.
const QString midnightShift = QStringLiteral("零点班");
const QString sixShift = QStringLiteral("六点班");

// What the dialog showed when it came up.
struct Preload
{
    QString title;
    QString text;
    QString hour;
    QString minute;
    QDate selected;
    // The initial values match no freshly loaded dialog: -1 is no hour or minute, and animating
    // starts true although the test expects false. A field that the lambda did not fill therefore
    // cannot pass for a good reading.
    int clockHour = -1;
    int clockMinute = -1;
    bool animating = true;
};

// Searches the whole subtree of `parent`, not just its direct children. The name must be the
// widget's object name and T its type, otherwise the result is null. The helpers below use the
// result at once, so the warning is what tells which name no longer matches.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return widget;
}

QCalendarWidget *calendarOf(QTimeDlg *dialog)
{
    return child<QCalendarWidget>(dialog, "calendarWidget_timedlg");
}

// The line holds the time as "yyyy-MM-dd hh:mm", without seconds. Seconds show only in the
// window's labels after OK.
QString textLine(QTimeDlg *dialog)
{
    return child<QLabel>(dialog, "label_timedlg")->text();
}

// `text` must match an item exactly. The boxes list numbers without a leading zero, so it is "8"
// and not "08"; for a text that is missing, findText gives -1 and the box is left with no
// selection.
void chooseText(QTimeDlg *dialog, const char *box, const QString &text)
{
    auto *combo = child<QComboBox>(dialog, box);
    combo->setCurrentIndex(combo->findText(text));
}

// Chooses `text` so that the box changes to it, also where it shows `text`
// already (the log's end follows the clock, whose hour or minute it may be).
void chooseAnew(QTimeDlg *dialog, const char *box, const QString &text)
{
    // A combo box reports a change only when its index changes, so a box already at `text` is
    // first moved elsewhere. A box at "8" goes to index 0 and back to 8; a box at index 0 goes to
    // 1 and back to 0.
    auto *combo = child<QComboBox>(dialog, box);
    if (combo->currentText() == text)
        combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    chooseText(dialog, box, text);
}

QStringList itemsOf(QTimeDlg *dialog, const char *box)
{
    QStringList items;
    const auto *combo = child<QComboBox>(dialog, box);
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Goes through a real mouse click, so the button's own connection is tested too. The signature is
// that of a `work` function, which lets pressOk be handed to withDialog as it is.
void pressOk(QTimeDlg *dialog)
{
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_timedlg"), Qt::LeftButton);
}

// The grid is an internal child of QCalendarWidget and can be reached only by the object name Qt
// gives it. The result is null if no view has that name.
QTableView *gridOf(QCalendarWidget *calendar)
{
    return calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
}

// Clicks the cell of `date` in the calendar's grid, which besides the month
// shown holds greyed days of the months before and after it.
bool clickDay(QCalendarWidget *calendar, const QDate &date)
{
    QTableView *view = gridOf(calendar);
    if (!view)
        return false;
    // A cell gives only a day number, not its month, so the month has to be worked out by walking
    // the cells in date order.
    const QAbstractItemModel *model = view->model();
    // Day names and week numbers take the first row and column when shown.
    const int firstRow = calendar->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    // The comparisons give 0 or 1, which serves directly as the index of the first row or column
    // that holds days.
    const int firstColumn = calendar->verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader;
    const QDate page(calendar->yearShown(), calendar->monthShown(), 1);
    // Counts the cells with day 1 met so far: 0 in the greyed days before the shown month, 1
    // within it, 2 in the greyed days after it. With March 2024 shown, the 29 before the first 1
    // is read as 29 February, and the 2 after the second 1 as 2 April.
    int monthsStarted = 0;
    for (int row = firstRow; row < model->rowCount(); ++row) {
        for (int column = firstColumn; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            const int day = cell.data().toInt();
            if (day == 1)
                ++monthsStarted;
            const QDate month = page.addMonths(monthsStarted - 1);
            // A day number that does not exist in the computed month makes an invalid QDate, which
            // equals no valid `date`, so such a cell is passed over.
            if (QDate(month.year(), month.month(), day) == date) {
                // Item views take their mouse events on the viewport, and visualRect gives the
                // cell in viewport coordinates, so the click must be sent there and not to the
                // view itself.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                return true;
            }
        }
    }
    // Reached when `date` is not among the cells of the shown page. The page is not turned here;
    // pickDate does that first.
    return false;
}

// Picks a day on another page: the operator turns the page, then clicks.
bool pickDate(QTimeDlg *dialog, const QDate &date)
{
    QCalendarWidget *calendar = calendarOf(dialog);
    // Turning the page already changes the date the dialog holds, as pageTurnKeepsValidDate()
    // shows. The click that follows replaces it with the wanted day.
    calendar->setCurrentPage(date.year(), date.month());
    return clickDay(calendar, date);
}

} // namespace

// Qt Test runs the private slots as tests, takes the rows of each from the slot of the same name
// ending in _data, and calls init() and cleanup() around every row. Each row thus starts with its
// own database and window, and a bound changed by one row cannot reach the next.
class tst_TimeDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void form();
    void calendarTextFits();
    void opensWithBound_data();
    void opensWithBound();
    void acceptWritesBound_data();
    void acceptWritesBound();
    void closeLeavesBound();
    void seconds_data();
    void seconds();
    void boundKind_data();
    void boundKind();
    void pageTurnKeepsValidDate_data();
    void pageTurnKeepsValidDate();
    void greyedDayTurnsPage();
    void clockTakesArrowKeys_data();
    void clockTakesArrowKeys();
    void keyboardPicksDay_data();
    void keyboardPicksDay();

private:
    QPushButton *button(const QString &name) const;
    QLabel *label(const QString &name) const;
    // Presses a set button and runs `work` on the dialog it opens; `work`
    // closes the dialog. False when no date-time dialog came up.
    bool withDialog(const QString &buttonName, const std::function<void(QTimeDlg *)> &work);

    // Declared before the window so that implicit destruction, which runs in reverse order, also
    // takes the window down first, just as cleanup() does.
    std::unique_ptr<FixtureDb> m_db;
    std::unique_ptr<zrReport> m_window;
};

void tst_TimeDlg::init()
{
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
    // Both shifts are in the database before the window is constructed. seconds() later looks them
    // up by name in the window's shift box, and expects exactly these times, seconds included.
    QVERIFY(m_db->addShift(midnightShift, QStringLiteral("00:00:30"), QStringLiteral("06:00:00")) >= 0);
    QVERIFY(m_db->addShift(sixShift, QStringLiteral("06:00:45"), QStringLiteral("07:00:00")) >= 0);
    m_window = std::make_unique<zrReport>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_TimeDlg::cleanup()
{
    // The window goes first, while the database it was working on still exists.
    m_window.reset();
    m_db.reset();
}

QPushButton *tst_TimeDlg::button(const QString &name) const
{
    return m_window->findChild<QPushButton *>(name);
}

QLabel *tst_TimeDlg::label(const QString &name) const
{
    return m_window->findChild<QLabel *>(name);
}

bool tst_TimeDlg::withDialog(const QString &buttonName, const std::function<void(QTimeDlg *)> &work)
{
    QPushButton *set = button(buttonName);
    if (!set)
        return false;
    // The page of the button is shown through the window's own navigation.
    auto *pages = m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    // Relies on the rows of the navigation list being in the same order as the pages of the stack:
    // the index of the page that holds the button is used as the row to select.
    for (int page = 0; page < pages->count(); ++page) {
        if (pages->widget(page)->isAncestorOf(set))
            m_window->findChild<QListWidget *>(QStringLiteral("check_listWidget"))->setCurrentRow(page);
    }
    // The answer has to be registered before the click. By the time mouseClick returns, the dialog
    // must have been opened, worked on and closed, so nothing after the click could still operate
    // it.
    bool opened = false;
    ModalAnswer answer;
    answer.answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QTimeDlg *>(modal);
        // A modal of another type is closed without running `work`. That keeps the test from being
        // stuck behind it, and `opened` stays false so that the caller fails.
        opened = dialog != nullptr;
        if (opened)
            work(dialog);
        else
            modal->close();
    });
    QTest::mouseClick(set, Qt::LeftButton);
    // Three things must hold: the modal was a date-time dialog, no registered answer is still
    // waiting, and no modal is left open. The last one catches a `work` that did not get its
    // dialog closed.
    return opened && answer.pending() == 0 && !QApplication::activeModalWidget();
}

void tst_TimeDlg::form()
{
    QString title;
    Qt::WindowFlags flags;
    QSize size;
    QStringList hours;
    QStringList minutes;
    QSize clockMinimum;
    bool clockInForm = false;
    // The lambda only gathers values, and the checks follow once the dialog is closed. A failing
    // QCOMPARE returns from the function it stands in; inside the lambda that would skip close().
    QVERIFY(withDialog(QStringLiteral("pushButton_Set1_History"), [&](QTimeDlg *dialog) {
        title = dialog->windowTitle();
        flags = dialog->windowFlags();
        size = dialog->size();
        hours = itemsOf(dialog, "hour_comboBox");
        minutes = itemsOf(dialog, "minute_comboBox");
        auto *clock = dialog->findChild<QClockDlg *>();
        clockMinimum = clock->minimumSize();
        // indexOf gives -1 for a widget the layout does not hold itself, so the clock must be both
        // a child of the dialog and an item of this very grid.
        clockInForm = clock->parentWidget() == dialog
            && child<QGridLayout>(dialog, "gridLayout")->indexOf(clock) >= 0;
        dialog->close();
    }));
    QCOMPARE(title, QStringLiteral("时间设置"));
    QCOMPARE(size, QSize(584, 380));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Builds "0" to "59" without padding. The minute box must equal the whole list and the hour
    // box its first 24 entries, in the same order.
    QStringList numbers;
    for (int i = 0; i < 60; ++i)
        numbers << QString::number(i);
    QCOMPARE(hours, numbers.mid(0, 24));
    QCOMPARE(minutes, numbers);
    QCOMPARE(clockMinimum, QSize(100, 150));
    QVERIFY(clockInForm);
}

// At the dialog's size every day name and day number fits into its column of
// the calendar, whatever the font.
void tst_TimeDlg::calendarTextFits()
{
    QStringList cut;
    QVERIFY(withDialog(QStringLiteral("pushButton_Set1_History"), [&cut](QTimeDlg *dialog) {
        const QTableView *grid = gridOf(calendarOf(dialog));
        const QAbstractItemModel *model = grid->model();
        // Starts at row 0 and column 0, unlike clickDay, so that the day names are measured along
        // with the day numbers.
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex cell = model->index(row, column);
                // A cell may bring its own font, for instance for the header. Only where the model
                // gives none does the grid's font decide the width.
                const QVariant font = cell.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : grid->font());
                const QString text = cell.data().toString();
                if (metrics.horizontalAdvance(text) > grid->columnWidth(column))
                    cut << text;
            }
        }
        dialog->close();
    }));
    QCOMPARE(cut, QStringList());
}

// acceptWritesBound() uses these rows too, so a new bound added here is covered by both tests. It
// must then also be added to the button and label lists in those tests.
void tst_TimeDlg::opensWithBound_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<int>("second");   // of a bound whose minute was picked

    QTest::newRow("production start") << "pushButton_Set1_History" << "label_Time1_History" << 0;
    QTest::newRow("production end") << "pushButton_Set2_History" << "label_Time2_History" << 59;
    QTest::newRow("statistics start") << "pushButton_Set1_Count" << "label_Time1_Count" << 0;
    QTest::newRow("statistics end") << "pushButton_Set2_Count" << "label_Time2_Count" << 59;
    // The labels of the log page are spelled with a small "warning" while the buttons have
    // "Warning". findChild compares names case-sensitively, so the difference must be kept.
    QTest::newRow("log start") << "pushButton_Set1_Warning" << "label_Time1_warning" << 0;
    QTest::newRow("log end") << "pushButton_Set2_Warning" << "label_Time2_warning" << 59;
}

// Each set button loads its own bound; the clock shows it without animating.
void tst_TimeDlg::opensWithBound()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, labelName);
    QFETCH(int, second);

    // Every bound gets a different date first, so a dialog loaded with
    // another button's bound shows.
    const QStringList buttons{"pushButton_Set1_History", "pushButton_Set2_History",
                              "pushButton_Set1_Count",   "pushButton_Set2_Count",
                              "pushButton_Set1_Warning", "pushButton_Set2_Warning"};
    // Bound i becomes day 10+i of month 1+i in 2023 at 10+i:20+i. The statistics end, at i = 3,
    // gets 2023-04-13 13:23, and its label then shows 13:23:59.
    for (int i = 0; i < buttons.size(); ++i) {
        QVERIFY(withDialog(buttons.at(i), [i](QTimeDlg *dialog) {
            pickDate(dialog, QDate(2023, 1 + i, 10 + i));
            chooseText(dialog, "hour_comboBox", QString::number(10 + i));
            chooseText(dialog, "minute_comboBox", QString::number(20 + i));
            pressOk(dialog);
        }));
    }

    const QString before = label(labelName)->text();
    // Parsing gives an invalid date-time if the label ever departs from the expected format, which
    // the check below reports before any values are compared.
    const QDateTime bound = QDateTime::fromString(before, periodFormat);
    QVERIFY(bound.isValid());
    const int row = buttons.indexOf(buttonName);
    // Recomputes the date and time from the button's place in the list, using the same sums as the
    // loop above. The order of `buttons` therefore ties the two together.
    QCOMPARE(bound, QDateTime(QDate(2023, 1 + row, 10 + row), QTime(10 + row, 20 + row, second)));

    Preload shown;
    QVERIFY(withDialog(buttonName, [&shown](QTimeDlg *dialog) {
        shown.title = dialog->windowTitle();
        shown.text = textLine(dialog);
        shown.hour = child<QComboBox>(dialog, "hour_comboBox")->currentText();
        shown.minute = child<QComboBox>(dialog, "minute_comboBox")->currentText();
        shown.selected = calendarOf(dialog)->selectedDate();
        const QClockDlg *clock = dialog->findChild<QClockDlg *>();
        shown.clockHour = clock->hourDigits()->value();
        shown.clockMinute = clock->minuteDigits()->value();
        // Digits::setValue only repaints, while changeValue starts a 600 ms time line. A card in
        // transition this soon after opening would mean the loaded time was animated.
        shown.animating = clock->hourDigits()->inTransition() || clock->minuteDigits()->inTransition();
        dialog->close();
    }));
    QCOMPARE(shown.text, bound.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    QCOMPARE(shown.hour, QString::number(bound.time().hour()));
    QCOMPARE(shown.minute, QString::number(bound.time().minute()));
    QCOMPARE(shown.selected, bound.date());
    QCOMPARE(shown.clockHour, bound.time().hour());
    QCOMPARE(shown.clockMinute, bound.time().minute());
    QVERIFY(!shown.animating);
    // The dialog was closed without OK, so merely opening it must not have touched the label.
    QCOMPARE(label(labelName)->text(), before);
}

void tst_TimeDlg::acceptWritesBound_data()
{
    opensWithBound_data();
}

// OK writes the picked day, hour and minute into the bound and its label,
// at second 0 for a start and 59 for an end, and into no other bound; the
// clock animates the changed boxes.
void tst_TimeDlg::acceptWritesBound()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, labelName);
    QFETCH(int, second);

    const QStringList labels{"label_Time1_History", "label_Time2_History", "label_Time1_Count",
                             "label_Time2_Count",   "label_Time1_warning", "label_Time2_warning"};
    // The texts are taken before the dialog opens; after OK, every label but the one under test is
    // compared with them.
    QMap<QString, QString> before;
    for (const QString &name : labels)
        before[name] = label(name)->text();

    const QDate day(2024, 5, 6);
    QString text;
    bool hourAnimates = false;
    bool minuteAnimates = false;
    QVERIFY(withDialog(buttonName, [&](QTimeDlg *dialog) {
        QVERIFY(pickDate(dialog, day));
        const QClockDlg *clock = dialog->findChild<QClockDlg *>();
        // Digits ignores a number it already shows and starts no transition for it. Were the hour
        // already 8, a plain choice would leave the card still and the animation check would fail,
        // hence chooseAnew.
        chooseAnew(dialog, "hour_comboBox", QStringLiteral("8"));
        // Has to be read right after the choice, while the card's 600 ms transition is still
        // running.
        hourAnimates = clock->hourDigits()->inTransition();
        chooseAnew(dialog, "minute_comboBox", QStringLiteral("15"));
        minuteAnimates = clock->minuteDigits()->inTransition();
        text = textLine(dialog);
        pressOk(dialog);
    }));
    QCOMPARE(text, QStringLiteral("2024-05-06 08:15"));
    QVERIFY(hourAnimates);
    QVERIFY(minuteAnimates);
    // The second is padded to two digits, so 0 gives "08:15:00" and 59 gives "08:15:59".
    QCOMPARE(label(labelName)->text(), QStringLiteral("2024-05-06 08:15:%1").arg(second, 2, 10, QLatin1Char('0')));
    for (const QString &name : labels) {
        if (name != labelName)
            QCOMPARE(label(name)->text(), before.value(name));
    }

    // The member holds the new bound: the next dialog loads it.
    QVERIFY(withDialog(buttonName, [&text](QTimeDlg *dialog) {
        text = textLine(dialog);
        dialog->close();
    }));
    QCOMPARE(text, QStringLiteral("2024-05-06 08:15"));
}

// Closing the dialog after changes leaves the bound: OK in the next dialog
// writes it back as it was, seconds and all.
void tst_TimeDlg::closeLeavesBound()
{
    const QString labelName = QStringLiteral("label_Time2_History");
    const QString before = label(labelName)->text();
    QVERIFY(withDialog(QStringLiteral("pushButton_Set2_History"), [](QTimeDlg *dialog) {
        QVERIFY(pickDate(dialog, QDate(2020, 2, 3)));
        chooseText(dialog, "hour_comboBox", QStringLiteral("4"));
        chooseText(dialog, "minute_comboBox", QStringLiteral("5"));
        dialog->close();
    }));
    QCOMPARE(label(labelName)->text(), before);

    // The unchanged label alone would not show a bound altered behind it. Pressing OK without a
    // change writes the held bound out again, so a date of 2020 left over from the closed dialog
    // would appear here.
    QVERIFY(withDialog(QStringLiteral("pushButton_Set2_History"), pressOk));
    QCOMPARE(label(labelName)->text(), before);
}

void tst_TimeDlg::seconds_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<bool>("end");
    // The minute to choose before OK; empty means that nothing is touched.
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("whole day end keeps its seconds") << "全天" << true << "" << "23:59:59" << "23:59:59";
    // Loading 06:00 moves the hour box from 0 to 6 while the minute stays at 0. That change comes
    // from loading and not from the operator, so the 45 seconds must survive it.
    QTest::newRow("loading the hour box keeps them") << sixShift << false << "" << "06:00:45" << "06:00:45";
    QTest::newRow("midnight keeps its seconds") << midnightShift << false << "" << "00:00:30" << "00:00:30";
    QTest::newRow("changed start minute: second 0")
        << midnightShift << false << "7" << "00:00:30" << "00:07:00";
    QTest::newRow("changed end minute: second 59") << "全天" << true << "30" << "23:59:59" << "23:30:59";
    QTest::newRow("changed whole-minute end: second 59")
        << sixShift << true << "5" << "07:00:00" << "07:05:59";
    // The minute goes from 0 to 59 and back to 0. What counts is the value at OK compared with the
    // loaded one, not whether the box ever moved.
    QTest::newRow("minute changed back keeps them")
        << midnightShift << false << "0" << "00:00:30" << "00:00:30";
}

// The production shift sets the bound; OK in its dialog writes it back, with
// the seconds of its kind where its minute changed.
void tst_TimeDlg::seconds()
{
    QFETCH(QString, shift);
    QFETCH(bool, end);
    QFETCH(QString, minute);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const QString buttonName = end ? QStringLiteral("pushButton_Set2_History")
                                   : QStringLiteral("pushButton_Set1_History");
    QLabel *bound = label(end ? QStringLiteral("label_Time2_History")
                              : QStringLiteral("label_Time1_History"));
    auto *shifts = m_window->findChild<QComboBox *>(QStringLiteral("comboBox_Banci"));
    // Going by way of midnightShift makes the choice of either other shift a real change, even if
    // that shift was selected when the window came up.
    shifts->setCurrentIndex(shifts->findText(midnightShift));
    shifts->setCurrentIndex(shifts->findText(shift));
    // Choosing a shift puts the bound on the current date. The blank at the end of the format
    // joins the day to the time given in the row.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd "));
    QCOMPARE(bound->text(), day + before);

    QVERIFY(withDialog(buttonName, [&minute](QTimeDlg *dialog) {
        if (!minute.isEmpty()) {
            // Passing through 59 makes the later choice of "0" a change on a bound loaded at
            // minute 0; chosen directly, it would leave the box where it was.
            chooseText(dialog, "minute_comboBox", QStringLiteral("59"));
            chooseText(dialog, "minute_comboBox", minute);
        }
        pressOk(dialog);
    }));
    QCOMPARE(bound->text(), day + after);
}

void tst_TimeDlg::boundKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");   // the box the operator changes, if any
    QTest::addColumn<QString>("picked");

    // The kinds travel through the table as int and are cast back in boundKind(), so the column
    // needs no metatype of its own.
    const int start = int(QTimeDlg::BoundKind::Start);
    const int end = int(QTimeDlg::BoundKind::End);
    QTest::newRow("start, OK alone") << start << "" << "2024-05-06 12:34:56";
    QTest::newRow("end, OK alone") << end << "" << "2024-05-06 12:34:56";
    // Any changed part resets the seconds, not just the minute: 12:34:56 with hour 13 becomes
    // 13:34:00 for a start and 13:34:59 for an end.
    QTest::newRow("start, hour") << start << "hour" << "2024-05-06 13:34:00";
    QTest::newRow("end, hour") << end << "hour" << "2024-05-06 13:34:59";
    QTest::newRow("start, minute") << start << "minute" << "2024-05-06 12:40:00";
    QTest::newRow("end, minute") << end << "minute" << "2024-05-06 12:40:59";
    QTest::newRow("start, date") << start << "date" << "2024-05-07 12:34:00";
    QTest::newRow("end, date") << end << "date" << "2024-05-07 12:34:59";
    QTest::newRow("end, minute changed back") << end << "minute and back" << "2024-05-06 12:34:56";
}

// The dialog returns a bound left as it was unchanged; a changed start
// begins its minute, a changed end covers it to second 59.
void tst_TimeDlg::boundKind()
{
    QFETCH(int, kind);
    QFETCH(QString, change);
    QFETCH(QString, picked);

    // Tests the dialog by itself, without the window. It is opened with show() and not as a modal,
    // so the test keeps control and can operate it step by step without withDialog.
    QTimeDlg dialog;
    dialog.setBoundKind(QTimeDlg::BoundKind(kind));
    dialog.SetDateTime(QDateTime::fromString(QStringLiteral("2024-05-06 12:34:56"), periodFormat));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (change == QLatin1String("hour"))
        chooseText(&dialog, "hour_comboBox", QStringLiteral("13"));
    // The prefix match takes in both "minute" and "minute and back"; the next step then returns
    // only the latter to 34.
    if (change.startsWith(QLatin1String("minute")))
        chooseText(&dialog, "minute_comboBox", QStringLiteral("40"));
    if (change == QLatin1String("minute and back"))
        chooseText(&dialog, "minute_comboBox", QStringLiteral("34"));
    // The loaded date is 2024-05-06, so the 7th is already on the shown page and no page turn
    // comes before the click.
    if (change == QLatin1String("date"))
        QVERIFY(clickDay(calendarOf(&dialog), QDate(2024, 5, 7)));
    pressOk(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QDateTime bound;
    dialog.GetDateTime(bound);
    QCOMPARE(TimeText::of(bound), picked);
}

void tst_TimeDlg::pageTurnKeepsValidDate_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("held");

    QTest::newRow("31st into a 30-day month") << QDate(2024, 3, 31) << 2024 << 4 << QDate(2024, 4, 30);
    QTest::newRow("leap day into a common February")
        << QDate(2024, 2, 29) << 2025 << 2 << QDate(2025, 2, 28);
    QTest::newRow("31st into a leap February") << QDate(2024, 1, 31) << 2024 << 2 << QDate(2024, 2, 29);
    // Goes backwards over a year's end, so both year and month change while the 15th is kept.
    QTest::newRow("day that exists stays") << QDate(2024, 1, 15) << 2023 << 11 << QDate(2023, 11, 15);
}

// Turning the page keeps the day of the month where the month has it and
// holds the month's last day where it has not.
void tst_TimeDlg::pageTurnKeepsValidDate()
{
    QFETCH(QDate, picked);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, held);

    QString text;
    QVERIFY(withDialog(QStringLiteral("pushButton_Set1_Count"), [&](QTimeDlg *dialog) {
        QVERIFY(pickDate(dialog, picked));
        chooseText(dialog, "hour_comboBox", QStringLiteral("9"));
        chooseText(dialog, "minute_comboBox", QStringLiteral("30"));
        // Only the page is turned and no day is clicked afterwards, so the date read next comes
        // from the page turn alone.
        calendarOf(dialog)->setCurrentPage(year, month);
        text = textLine(dialog);
        pressOk(dialog);
    }));
    QCOMPARE(text, held.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30"));
    QCOMPARE(label(QStringLiteral("label_Time1_Count"))->text(),
             held.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00"));
}

// A greyed day of the next month turns the page, briefly holding that month
// with the old day of the month, and then holds the clicked day.
void tst_TimeDlg::greyedDayTurnsPage()
{
    QStringList texts;
    QVERIFY(withDialog(QStringLiteral("pushButton_Set2_Count"), [&texts](QTimeDlg *dialog) {
        QCalendarWidget *calendar = calendarOf(dialog);
        QVERIFY(pickDate(dialog, QDate(2024, 3, 31)));
        chooseText(dialog, "hour_comboBox", QStringLiteral("6"));
        chooseText(dialog, "minute_comboBox", QStringLiteral("1"));
        // Connected after pickDate, so the turn to March is not recorded. Slots run in the order
        // they were connected, so this one reads the line after those the dialog had connected to
        // the signal before.
        connect(calendar, &QCalendarWidget::currentPageChanged, dialog,
                [&texts, dialog] { texts << textLine(dialog); });
        QVERIFY(clickDay(calendar, QDate(2024, 4, 2)));
        QCOMPARE(calendar->monthShown(), 4);
        texts << textLine(dialog);
        pressOk(dialog);
    }));
    // The turn to April first shortens the 31st to the 30th, then the click puts the 2nd in place.
    // Exactly two entries also means that the page turned just once.
    QCOMPARE(texts, QStringList({"2024-04-30 06:01", "2024-04-02 06:01"}));
    QCOMPARE(label(QStringLiteral("label_Time2_Count"))->text(), QStringLiteral("2024-04-02 06:01:59"));
}

void tst_TimeDlg::clockTakesArrowKeys_data()
{
    QTest::addColumn<bool>("onCard");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mode");

    QTest::newRow("click on a card, right") << true << int(Qt::Key_Right) << int(Digits::ModeFlip);
    QTest::newRow("click beside the cards, left") << false << int(Qt::Key_Left) << int(Digits::ModeRotate);
}

// A click on the clock gives it the keyboard: the arrow keys typed into the
// dialog then choose both cards' transition.
void tst_TimeDlg::clockTakesArrowKeys()
{
    QFETCH(bool, onCard);
    QFETCH(int, key);
    QFETCH(int, mode);

    int hourMode = -1;
    int minuteMode = -1;
    QVERIFY(withDialog(QStringLiteral("pushButton_Set1_History"), [&](QTimeDlg *dialog) {
        // Typed keys go to the focus widget of the active window, so the dialog must be active
        // before any are sent.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *clock = dialog->findChild<QClockDlg *>();
        // The second click goes to the clock itself, at mid-width and 5 pixels above its lower
        // edge, so focus must not depend on hitting a card.
        if (onCard)
            QTest::mouseClick(clock->hourDigits(), Qt::LeftButton);
        else
            QTest::mouseClick(clock, Qt::LeftButton, {}, QPoint(clock->width() / 2, clock->height() - 5));
        // The key is sent to the dialog's window and not to the clock. It reaches the clock only
        // if the click really gave it the focus.
        QTest::keyClick(dialog->windowHandle(), Qt::Key(key));
        hourMode = clock->hourDigits()->mode();
        minuteMode = clock->minuteDigits()->mode();
        dialog->close();
    }));
    QCOMPARE(hourMode, mode);
    QCOMPARE(minuteMode, mode);
}

void tst_TimeDlg::keyboardPicksDay_data()
{
    QTest::addColumn<QList<int>>("keys");   // typed after a click on 2024-05-16
    QTest::addColumn<bool>("okButton");   // confirmed by the OK button, else by the last key
    QTest::addColumn<QString>("picked");

    const int up = Qt::Key_Up;
    const int left = Qt::Key_Left;
    // Up goes back a week, from the 16th to the 9th, and two steps left lead to the 7th.
    QTest::newRow("arrows, then OK") << QList<int>{up, left, left} << true << "2024-05-07 08:15:00";
    QTest::newRow("arrows, then Enter")
        << QList<int>{up, left, left, Qt::Key_Return} << false << "2024-05-07 08:15:00";
    // Three weeks down from 16 May would be day 37; less May's 31 days that is 6 June, so the
    // selection has to cross into the next page.
    QTest::newRow("arrow into the next month, then keypad Enter")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << false
        << "2024-06-06 08:15:00";
    QTest::newRow("page down, then OK") << QList<int>{Qt::Key_PageDown} << true << "2024-06-16 08:15:00";
    QTest::newRow("Enter on the clicked day") << QList<int>{Qt::Key_Return} << false
                                               << "2024-05-16 08:15:00";
}

// The day the calendar shows as selected is the day picked, whether it was
// clicked or reached with the keys; Enter in the calendar is OK.
void tst_TimeDlg::keyboardPicksDay()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, okButton);
    QFETCH(QString, picked);

    QString text;
    bool calendarHasFocus = false;
    bool openBeforeConfirming = false;
    QVERIFY(withDialog(QStringLiteral("pushButton_Set1_History"), [&](QTimeDlg *dialog) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        chooseText(dialog, "hour_comboBox", QStringLiteral("8"));
        chooseText(dialog, "minute_comboBox", QStringLiteral("15"));
        // The day is clicked after the boxes are set, because the keys carry on from the clicked
        // day and need the calendar to hold the focus.
        QVERIFY(pickDate(dialog, QDate(2024, 5, 16)));
        calendarHasFocus = calendarOf(dialog)->hasFocus();
        // In the rows that confirm by key, Enter stands last in the list, as it closes the dialog
        // and later keys would have no window to go to.
        for (int key : keys)
            QTest::keyClick(dialog->windowHandle(), Qt::Key(key));
        text = textLine(dialog);
        // Still open means that OK is needed. It must be false for the rows ending in Enter and
        // true for the others, which is why it is compared with okButton.
        openBeforeConfirming = dialog->isVisible();
        if (okButton)
            pressOk(dialog);
    }));
    QVERIFY(calendarHasFocus);
    // The first 16 characters are "2024-05-07 08:15", the part without seconds that the dialog's
    // line shows.
    QCOMPARE(text, picked.left(16));
    QCOMPARE(openBeforeConfirming, okButton);
    // A dialog merely closed would leave the label alone, so this shows that Enter accepted the
    // date and did not just shut the dialog.
    QCOMPARE(label(QStringLiteral("label_Time1_History"))->text(), picked);
}

// Supplies main() with the application object that widgets need. The moc file must be included
// below, because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_TimeDlg)
#include "tst_timedlg.moc"
