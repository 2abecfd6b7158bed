// Period presets against a fixed clock: the bounds each fills, and the
// window's pages offering them, remembering them across a restart and
// computing them anew on the day of the restart; the pages' other choices
// remembered with them.
#include "app/zrreport.h"
#include "browse/periodpreset.h"
#include "browse/periodpresetbox.h"
#include "settings/viewersettings.h"
#include "tests/browse/boundpicker.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"
#include "tests/support/startupread.h"

#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Both types travel through test data columns, which store their values as QVariant. The
// declarations have to stand outside any namespace and before the first `addColumn` or `QFETCH`
// that uses them.
Q_DECLARE_METATYPE(PeriodPreset::Kind)
Q_DECLARE_METATYPE(ShiftMap)

namespace {

using Kind = PeriodPreset::Kind;

// A Wednesday.
const QDate Day(2026, 3, 4);

// `time` has to be written as hh:mm:ss. A string that does not parse gives an invalid time, which
// QDateTime turns into midnight, so a typing error here would show up as a wrong bound and not as
// an error.
QDateTime at(const QDate &date, const QString &time)
{
    return QDateTime(date, QTime::fromString(time, QStringLiteral("hh:mm:ss")));
}

// Only times of day are kept, no dates. An end that is earlier than the start, as in 20:00:00 to
// 08:00:00, stands for a shift that ends on the following day.
ShiftInfo shift(const QString &name, const QString &from, const QString &to)
{
    ShiftInfo info;
    info.name = name;
    info.startTime = QTime::fromString(from, QStringLiteral("hh:mm:ss"));
    info.endTime = QTime::fromString(to, QStringLiteral("hh:mm:ss"));
    return info;
}

// A day shift and the night shift that runs into the next day.
ShiftMap dayAndNight()
{
    // Together the two shifts cover all 24 hours, so at any time one of them is running and the
    // other came before it.
    return {{QStringLiteral("早班"), shift(QStringLiteral("早班"), "08:00:00", "20:00:00")},
            {QStringLiteral("夜班"), shift(QStringLiteral("夜班"), "20:00:00", "08:00:00")}};
}

// Leaves 16:00 to 08:00 uncovered, for the cases in which no shift is running.
ShiftMap dayOnly()
{
    return {{QStringLiteral("白班"), shift(QStringLiteral("白班"), "08:00:00", "16:00:00")}};
}

// The page's widgets that show its period.
struct PeriodControls
{
    // The preset box is found by its type inside the page's own widget, since each page has one;
    // the others have names that are unique in the window. `page` must name an existing widget. A
    // null `shiftBox` is for the log page, which has no shifts.
    PeriodControls(zrReport &window, const char *page, const char *start, const char *end,
                   const char *shiftBox)
        : box(window.findChild<QWidget *>(page)->findChild<PeriodPresetBox *>())
        , start(window.findChild<QLabel *>(start))
        , end(window.findChild<QLabel *>(end))
        , shift(shiftBox ? window.findChild<QComboBox *>(shiftBox) : nullptr)
    {
    }
    static PeriodControls production(zrReport &window)
    {
        return PeriodControls(window, "page_2", "label_Time1_History", "label_Time2_History",
                              "comboBox_Banci");
    }
    // Chooses `text` from the keyboard, as the operator does.
    void choose(const QString &text) const
    {
        box->setFocus();
        // Home makes the start the same whatever was chosen before, so `text` is found by going
        // down only. The loop takes at most `count()` steps: an unknown text leaves the box on its
        // last entry, which the caller's comparison then reports.
        QTest::keyClick(box, Qt::Key_Home);
        for (int step = 0; step < box->count() && box->currentText() != text; ++step)
            QTest::keyClick(box, Qt::Key_Down);
    }
    // Joins both labels so that one comparison checks the whole period, in the form used by the
    // expected strings below.
    QString bounds() const { return start->text() + QStringLiteral(" - ") + end->text(); }

    PeriodPresetBox *box;
    QLabel *start;
    QLabel *end;
    QComboBox *shift;
};

} // namespace

// `bounds` tests the calculation alone, with the time and the shifts passed in. The other tests
// build the whole window, and destroy and rebuild it where they need a restart, with the settings
// file carrying the choices across.
class tst_PeriodPresets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bounds_data();
    void bounds();
    void presetFillsThePage_data();
    void presetFillsThePage();
    void presetRememberedAcrossMidnight();
    void ownBoundsEndThePreset();
    void shiftRemembered();
    void choicesRemembered();

private:
    void fixClock(const QDateTime &now);
};

void tst_PeriodPresets::init()
{
    // Starts each test without remembered choices. The window would otherwise come up with a
    // preset, shift or page size left by an earlier run.
    QFile::remove(ViewerSettings::locate());
}

void tst_PeriodPresets::cleanup()
{
    // Puts a default-made clock back, so that a time fixed by one test does not hold for the next.
    PeriodPreset::setClock(PeriodPreset::Clock());
    QFile::remove(ViewerSettings::locate());
}

void tst_PeriodPresets::fixClock(const QDateTime &now)
{
    // `now` is captured by copy, as the lambda outlives this call. The time it gives stands still
    // until the next `fixClock` or `cleanup()`.
    PeriodPreset::setClock([now] { return now; });
}

void tst_PeriodPresets::bounds_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<ShiftMap>("shifts");
    // Empty when the preset names no period then.
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("shift");

    const QDateTime morning = at(Day, "10:00:00");
    const QDate yesterday = Day.addDays(-1);
    // A day runs from 00:00:00 to 23:59:59, both on the same date, even though the time passed in
    // is only 10:00.
    QTest::newRow("today") << Kind::Today << morning << ShiftMap()
                           << at(Day, "00:00:00") << at(Day, "23:59:59") << "";
    // Shifts are passed here although a day's preset does not use them: the expected shift name
    // stays empty.
    QTest::newRow("yesterday") << Kind::Yesterday << morning << dayAndNight()
                               << at(yesterday, "00:00:00") << at(yesterday, "23:59:59") << "";
    // Midnight already belongs to the new day, so yesterday is 31 December and both the month and
    // the year have to step back.
    QTest::newRow("yesterday of new year") << Kind::Yesterday << at(QDate(2026, 1, 1), "00:00:00")
                                           << ShiftMap() << at(QDate(2025, 12, 31), "00:00:00")
                                           << at(QDate(2025, 12, 31), "23:59:59") << "";
    // Day is Wednesday 4 March, so the week began on Monday 2 March. It ends with today and not
    // with the coming Sunday.
    QTest::newRow("this week from Monday") << Kind::ThisWeek << morning << ShiftMap()
                                           << at(QDate(2026, 3, 2), "00:00:00") << at(Day, "23:59:59") << "";
    QTest::newRow("this week on Monday") << Kind::ThisWeek << at(QDate(2026, 3, 2), "00:00:00")
                                         << ShiftMap() << at(QDate(2026, 3, 2), "00:00:00")
                                         << at(QDate(2026, 3, 2), "23:59:59") << "";
    // Sunday is the last day of its week: 8 March still goes back to Monday 2 March and does not
    // start a new week.
    QTest::newRow("this week on Sunday") << Kind::ThisWeek << at(QDate(2026, 3, 8), "23:59:59")
                                         << ShiftMap() << at(QDate(2026, 3, 2), "00:00:00")
                                         << at(QDate(2026, 3, 8), "23:59:59") << "";
    QTest::newRow("this month") << Kind::ThisMonth << morning << ShiftMap()
                                << at(QDate(2026, 3, 1), "00:00:00") << at(Day, "23:59:59") << "";
    // A running shift is given in full, so its end at 20:00 may lie ahead of the time passed in.
    QTest::newRow("day shift") << Kind::ThisShift << morning << dayAndNight()
                               << at(Day, "08:00:00") << at(Day, "20:00:00") << "早班";
    // At 02:00 the running shift is the one that began at 20:00 the evening before, so its start
    // falls on the previous date.
    QTest::newRow("night shift after midnight") << Kind::ThisShift << at(Day, "02:00:00") << dayAndNight()
                                                << at(yesterday, "20:00:00") << at(Day, "08:00:00") << "夜班";
    // The same shift seen before midnight: now the end falls on the next date and the start on
    // today's.
    QTest::newRow("night shift before midnight") << Kind::ThisShift << at(Day, "23:00:00") << dayAndNight()
                                                 << at(Day, "20:00:00") << at(Day.addDays(1), "08:00:00") << "夜班";
    QTest::newRow("after the day shift") << Kind::PreviousShift << morning << dayAndNight()
                                         << at(yesterday, "20:00:00") << at(Day, "08:00:00") << "夜班";
    // The running night shift began yesterday at 20:00, so the shift before it is yesterday's day
    // shift and not one of today.
    QTest::newRow("before the night shift") << Kind::PreviousShift << at(Day, "02:00:00") << dayAndNight()
                                            << at(yesterday, "08:00:00") << at(yesterday, "20:00:00") << "早班";
    // 17:00 is past the only shift's end at 16:00. With nothing running there is no period, which
    // the two invalid date-times stand for.
    QTest::newRow("no shift runs") << Kind::ThisShift << at(Day, "17:00:00") << dayOnly()
                                   << QDateTime() << QDateTime() << "";
    // With no shift running, the previous one is the last that ended: today's, over since 16:00.
    QTest::newRow("previous between shifts") << Kind::PreviousShift << at(Day, "17:00:00") << dayOnly()
                                             << at(Day, "08:00:00") << at(Day, "16:00:00") << "白班";
    QTest::newRow("no shifts") << Kind::PreviousShift << morning << ShiftMap()
                               << QDateTime() << QDateTime() << "";
}

void tst_PeriodPresets::bounds()
{
    QFETCH(Kind, kind);
    QFETCH(QDateTime, now);
    QFETCH(ShiftMap, shifts);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, shift);

    const std::optional<PeriodPreset::Bounds> bounds = PeriodPreset(kind).boundsAt(now, shifts);
    // An invalid expected start means that the preset must give no bounds at all. With none there
    // is nothing to compare, and the lines below must not be reached with an empty optional.
    QCOMPARE(bounds.has_value(), start.isValid());
    if (!bounds)
        return;
    QCOMPARE(bounds->start, start);
    QCOMPARE(bounds->end, end);
    QCOMPARE(bounds->shiftName, shift);
}

void tst_PeriodPresets::presetFillsThePage_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<QString>("shift");

    // All rows are seen from 02:00 on Wednesday 4 March. "全天" is the shift box's entry for the
    // whole day.
    QTest::newRow("yesterday") << "昨天" << "2026-03-03 00:00:00 - 2026-03-03 23:59:59" << "全天";
    // At 02:00 the night shift that began on 3 March is still running, so this shift and the one
    // before it both start on that date.
    QTest::newRow("this shift") << "本班" << "2026-03-03 20:00:00 - 2026-03-04 08:00:00" << "夜班";
    QTest::newRow("previous shift") << "上一班" << "2026-03-03 08:00:00 - 2026-03-03 20:00:00" << "早班";
    QTest::newRow("this month") << "本月" << "2026-03-01 00:00:00 - 2026-03-04 23:59:59" << "全天";
}

// A preset fills both bounds and the shift box; a day's preset sets the
// whole day even after a shift was chosen.
void tst_PeriodPresets::presetFillsThePage()
{
    QFETCH(QString, preset);
    QFETCH(QString, bounds);
    QFETCH(QString, shift);
    fixClock(at(Day, "02:00:00"));
    // The window is given no path, so the fixture puts its database in the application's
    // directory, and does so before the window is built.
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    db.addShift(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("08:00:00"));
    zrReport window;
    // The shifts have to be read from the database before the shift box can offer them, so nothing
    // is chosen until the startup read is over.
    QVERIFY(startupRead(window));
    const PeriodControls page = PeriodControls::production(window);
    // Starts from a chosen shift, so the rows that expect "全天" show that the preset itself reset
    // the box.
    page.shift->setCurrentText(QStringLiteral("早班"));

    page.choose(preset);
    QCOMPARE(page.box->currentText(), preset);
    QCOMPARE(page.bounds(), bounds);
    QCOMPARE(page.shift->currentText(), shift);
}

// "今天" chosen before midnight is the new day after a restart past it.
void tst_PeriodPresets::presetRememberedAcrossMidnight()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    fixClock(at(Day, "23:59:00"));
    {
        // The inner scope is the first session. Its end destroys the window, and the one built
        // after it can know of these choices only from what was stored.
        zrReport window;
        QVERIFY(startupRead(window));
        PeriodControls::production(window).choose(QStringLiteral("今天"));
        const PeriodControls statistics(window, "page_3", "label_Time1_Count", "label_Time2_Count",
                                        "comboBox_Banci_Calculate");
        statistics.choose(QStringLiteral("昨天"));
    }
    // Two minutes later on the clock, but on the next date: 4 March has become 5 March.
    fixClock(at(Day.addDays(1), "00:01:00"));
    zrReport window;
    QVERIFY(startupRead(window));
    const PeriodControls production = PeriodControls::production(window);
    QCOMPARE(production.box->currentText(), QStringLiteral("今天"));
    QCOMPARE(production.bounds(), QStringLiteral("2026-03-05 00:00:00 - 2026-03-05 23:59:59"));
    // Each page keeps its own.
    const PeriodControls statistics(window, "page_3", "label_Time1_Count", "label_Time2_Count",
                                    "comboBox_Banci_Calculate");
    QCOMPARE(statistics.box->currentText(), QStringLiteral("昨天"));
    // Yesterday moves on as well: chosen on 4 March it meant the 3rd, and after midnight it means
    // the 4th.
    QCOMPARE(statistics.bounds(), QStringLiteral("2026-03-04 00:00:00 - 2026-03-04 23:59:59"));
    const PeriodControls log(window, "page", "label_Time1_warning", "label_Time2_warning", nullptr);
    // No preset was chosen on the log page, so the choices of the other two pages must not show up
    // there.
    QCOMPARE(log.box->currentText(), QStringLiteral("自定义时段"));
}

// A bound set in its dialog makes the period the operator's own: the box
// says so, and the next start offers no preset.
void tst_PeriodPresets::ownBoundsEndThePreset()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    fixClock(at(Day, "10:00:00"));
    {
        zrReport window;
        QVERIFY(startupRead(window));
        const PeriodControls page = PeriodControls::production(window);
        // On 4 March this week is 2 March 00:00:00 to 4 March 23:59:59. Setting the start alone
        // must keep that end, as the bounds checked below show.
        page.choose(QStringLiteral("本周"));
        ModalAnswer answer;
        pickBound(answer, window.findChild<QPushButton *>("pushButton_Set1_History"),
                  at(QDate(2026, 3, 1), "06:00:00"));
        // Exactly one dialog must have come up; the new start is in place only after it has been
        // answered.
        QTRY_COMPARE(answer.seen().size(), 1);
        QCOMPARE(page.box->currentText(), QStringLiteral("自定义时段"));
        QCOMPARE(page.bounds(), QStringLiteral("2026-03-01 06:00:00 - 2026-03-04 23:59:59"));
    }
    zrReport window;
    QVERIFY(startupRead(window));
    QCOMPARE(PeriodControls::production(window).box->currentText(), QStringLiteral("自定义时段"));
}

// A shift the operator chose is offered again once the shifts are read.
void tst_PeriodPresets::shiftRemembered()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    {
        zrReport window;
        QVERIFY(startupRead(window));
        const PeriodControls page = PeriodControls::production(window);
        // A preset is chosen first, so that the shift box has something to replace.
        page.choose(QStringLiteral("今天"));
        QComboBox *box = page.shift;
        box->setFocus();
        // One step down from the whole day reaches the only shift there is. A key press is used
        // because it counts as the operator's choice, which is what has to be remembered.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QStringLiteral("早班"));
        // The shift chosen replaces the preset.
        QCOMPARE(page.box->currentText(), QStringLiteral("自定义时段"));
    }
    zrReport window;
    QVERIFY(startupRead(window));
    const PeriodControls page = PeriodControls::production(window);
    QCOMPARE(page.shift->currentText(), QStringLiteral("早班"));
    // Only the times of day are compared: this test does not fix the clock, so the dates depend on
    // the day it runs.
    QVERIFY(page.start->text().endsWith(QStringLiteral("08:00:00")));
    QVERIFY(page.end->text().endsWith(QStringLiteral("20:00:00")));
}

// The model, the kind of log and a page size chosen from the keyboard; a
// page size the box refuses is not offered again.
void tst_PeriodPresets::choicesRemembered()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.writeModels({"A", "B"}));
    QString model;
    QString kind;
    {
        zrReport window;
        window.show();
        QVERIFY(startupRead(window));
        for (const char *name : {"comboBox_Model", "comboBox_Wandring_Log"}) {
            auto *box = window.findChild<QComboBox *>(name);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
        }
        // Read while the window still exists; the boxes are destroyed with it at the end of the
        // scope.
        model = window.findChild<QComboBox *>("comboBox_Model")->currentText();
        kind = window.findChild<QComboBox *>("comboBox_Wandring_Log")->currentText();
        // 25 is a size the box accepts and 0 one it refuses. Both are typed over the selected old
        // text and confirmed with Return, like an operator's entry.
        for (const auto &[name, size] : {std::pair{"LineNumber_checkShengchang", "25"},
                                         std::pair{"LineNumber_log", "0"}}) {
            auto *box = window.findChild<QLineEdit *>(name);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, size);
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
    // Makes sure that the Down key really moved both boxes. Had they stayed on their first
    // entries, the comparisons after the restart would pass without anything having been
    // remembered.
    QCOMPARE(model, QStringLiteral("NG"));
    QCOMPARE(kind, QStringLiteral("运行状态查询"));
    zrReport window;
    QVERIFY(startupRead(window));
    QCOMPARE(window.findChild<QComboBox *>("comboBox_Model")->currentText(), model);
    QCOMPARE(window.findChild<QComboBox *>("comboBox_Wandring_Log")->currentText(), kind);
    QCOMPARE(window.findChild<QLineEdit *>("LineNumber_checkShengchang")->text(), QStringLiteral("25"));
    // The refused 0 has left no trace: the box comes up with 50.
    QCOMPARE(window.findChild<QLineEdit *>("LineNumber_log")->text(), QStringLiteral("50"));
}

QTEST_MAIN(tst_PeriodPresets)
#include "tst_periodpresets.moc"
