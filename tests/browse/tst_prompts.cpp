// The window's prompt box and its waiting dialog, which follows jobs and
// shows what they are doing.
#include "app/waitingdialog.h"
#include "app/zrreport.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Steps the dialog by calling its slot by name instead of waiting for a timer, so a test decides
// exactly how many steps happen. The dialog lives in the calling thread, so each call has finished
// when invokeMethod returns. The name is looked up at run time: after a rename this still
// compiles, and the bar just stands still.
void tick(WaitingDialog &dialog, int times)
{
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(&dialog, "UpdateSlot");
}

// Takes the first dialog of this type among the application's top-level widgets, so no second one
// may be alive when it is called. Returns null when there is none, which the caller has to check.
WaitingDialog *windowWaitingDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<WaitingDialog *>(widget))
            return dialog;
    }
    return nullptr;
}

} // namespace

// Qt Test runs a slot once for each row of the table filled by its namesake ending in _data, so
// the locals of a test are built afresh for every row.
class tst_Prompts : public QObject
{
    Q_OBJECT
private slots:
    void cyclingBar();
    void barFollowsTimer();
    void jobTexts_data();
    void jobTexts();
    void followsJobs();
    void cancelling_data();
    void cancelling();
    void promptAnswers_data();
    void promptAnswers();
};

void tst_Prompts::cyclingBar()
{
    WaitingDialog dialog;
    // The second argument becomes the bar's maximum. Up to the end of this test nothing runs the
    // event loop, so no timer can slip a step in between the counted ticks.
    dialog.startWaiting(50, 150);
    const QProgressBar *bar = dialog.findChild<QProgressBar *>();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 150);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bar->isTextVisible());

    int highest = 0;
    // 149 ticks take the bar from 0 to 149. The peak is kept as well as the final value, so a bar
    // that wrapped early or jumped to 150 on the way would be noticed.
    for (int i = 1; i < 150; ++i) {
        tick(dialog, 1);
        highest = qMax(highest, bar->value());
    }
    QCOMPARE(highest, 149);
    tick(dialog, 1);
    QCOMPARE(bar->value(), 0);   // 150 ticks: back at the start, the maximum never shown
    tick(dialog, 7);
    QCOMPARE(bar->value(), 7);

    dialog.stopWaiting();
    // Stopping leaves the bar where it stood; it is the next start that sets it back to 0.
    QCOMPARE(bar->value(), 7);
    dialog.startWaiting(50, 150);
    QCOMPARE(bar->value(), 0);
}

void tst_Prompts::barFollowsTimer()
{
    WaitingDialog dialog;
    const QProgressBar *bar = dialog.findChild<QProgressBar *>();
    QList<int> values;
    connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values << value; });
    dialog.startWaiting(1, 3);
    // Drops whatever startWaiting itself changed, so that the list begins with the first step of
    // the timer.
    values.clear();
    // This wait runs the event loop the timer needs. More than four steps may have arrived by the
    // time it looks, hence the comparison of the first four alone: with a maximum of 3 the bar
    // goes 1, 2, back to 0, then 1.
    QTRY_VERIFY(values.size() >= 4);
    QCOMPARE(values.mid(0, 4), (QList<int>{1, 2, 0, 1}));
}

void tst_Prompts::jobTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("text");

    // With no texts to set, the text given when the job was tracked has to stand; otherwise the
    // last one set wins, so "x" must be gone at the end.
    QTest::newRow("start") << QStringList() << "正在查询数据";
    QTest::newRow("changed while shown") << QStringList{"正在获取数量"} << "正在获取数量";
    QTest::newRow("changed twice") << QStringList{"x", "正在获取数量"} << "正在获取数量";
}

// A waited job of the window's runner tells what it is doing, in the dialog
// and its title; the dialog shows while the job runs and keeps its last text.
void tst_Prompts::jobTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, text);

    // Declared before the window so that the database is there when the window is built and
    // outlasts it.
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    WaitingDialog *dialog = windowWaitingDialog();
    QVERIFY(dialog);
    auto *jobs = window.findChild<JobRunner *>();
    QVERIFY(jobs);
    // No work is behind this job: it runs until the test itself calls finish. The checks follow
    // without a wait, so the dialog has to react within track, setText and finish.
    Job *job = jobs->track(QStringLiteral("数据统计"), QStringLiteral("正在查询数据"), [] {});
    QVERIFY(dialog->isVisible());
    for (const QString &step : texts)
        job->setText(step);
    QCOMPARE(dialog->windowTitle(), text);
    QCOMPARE(dialog->findChild<QLabel *>("waitingText")->text(), text);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    job->finish(Job::Outcome::Done);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel *>("waitingText")->text(), text);
}

void tst_Prompts::followsJobs()
{
    WaitingDialog dialog;
    Job first("first", "正在导出数据，请稍等", true, [] {});
    Job second("second", "正在查询记录，请稍等", true, [] {});
    const auto *text = dialog.findChild<QLabel *>("waitingText");
    const auto *bar = dialog.findChild<QProgressBar *>("waitingBar");

    dialog.follow(&first);
    QVERIFY(dialog.isVisible());
    QCOMPARE(text->text(), QStringLiteral("正在导出数据，请稍等"));
    QVERIFY(!bar->isTextVisible());   // size unknown: the bar cycles

    // A known total switches the bar from cycling to percent: 250 of 1000 is 25 on a scale of 100,
    // and the bar's own text appears.
    first.setProgress(250, 1000, "已导出 250 / 1000 条");
    QCOMPARE(text->text(), QStringLiteral("已导出 250 / 1000 条"));
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 25);
    QVERIFY(bar->isTextVisible());

    // A newer job is shown until it ends; then the older one again.
    dialog.follow(&second);
    QCOMPARE(text->text(), QStringLiteral("正在查询记录，请稍等"));
    second.finish(Job::Outcome::Done);
    QVERIFY(dialog.isVisible());
    // Nothing reports progress for the first job again, so its text and its 25 percent have to
    // come back by themselves once the second job has ended.
    QCOMPARE(text->text(), QStringLiteral("已导出 250 / 1000 条"));
    QCOMPARE(bar->value(), 25);

    first.setProgress(1000, 1000, "已导出 1000 / 1000 条");
    QCOMPARE(bar->value(), 100);
    first.finish(Job::Outcome::Done);
    QVERIFY(!dialog.isVisible());
}

void tst_Prompts::cancelling_data()
{
    QTest::addColumn<bool>("cancellable");
    QTest::addColumn<QString>("how");   // "escape", "button" or "close"

    // There is no button row for a job that cannot stop: its Cancel button is disabled, and
    // click() on a disabled button does nothing.
    QTest::newRow("Escape") << true << "escape";
    QTest::newRow("Cancel button") << true << "button";
    QTest::newRow("close button") << true << "close";
    QTest::newRow("Escape, job that cannot stop") << false << "escape";
    QTest::newRow("close, job that cannot stop") << false << "close";
}

// Escape, Cancel and the close button cancel the job followed, and the
// dialog stays until the job has stopped; a job that cannot stop ignores them.
void tst_Prompts::cancelling()
{
    QFETCH(bool, cancellable);
    QFETCH(QString, how);

    WaitingDialog dialog;
    int stops = 0;
    // An empty std::function marks a job that cannot be stopped, and the state of the Cancel
    // button follows from it. The other kind merely counts its stop requests; it does not end, so
    // the test can look at the time between request and end.
    Job job("export", "正在导出数据，请稍等", true,
            cancellable ? std::function<void()>([&stops] { ++stops; }) : std::function<void()>());
    dialog.follow(&job);
    auto *cancel = dialog.findChild<QPushButton *>("waitingCancel");
    QCOMPARE(cancel->isEnabled(), cancellable);
    if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else if (how == QLatin1String("button"))
        cancel->click();
    else
        dialog.close();

    // Asking to cancel hides nothing; the dialog goes when finish is called below. The button is
    // disabled in both cases: after the request, or from the start for a job that cannot stop.
    QVERIFY(dialog.isVisible());
    QCOMPARE(stops, cancellable ? 1 : 0);
    QCOMPARE(job.isCancelRequested(), cancellable);
    QVERIFY(!cancel->isEnabled());
    if (cancellable)
        QCOMPARE(dialog.findChild<QLabel *>("waitingText")->text(), QStringLiteral("正在取消…"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(stops, cancellable ? 1 : 0);   // asked once only
    job.finish(Job::Outcome::Cancelled);
    QVERIFY(!dialog.isVisible());
}

void tst_Prompts::promptAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");   // "ok", "cancel" or "close"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("result");

    const QStringList both{"确认", "取消"};
    // Kind 1 asks a question with two buttons, and closing it counts as a refusal. Kinds 0 and 2
    // show the single confirm button.
    QTest::newRow("notice, OK") << 0 << "ok" << QStringList{"确认"} << true;
    QTest::newRow("question, OK") << 1 << "ok" << both << true;
    QTest::newRow("question, cancel") << 1 << "cancel" << both << false;
    QTest::newRow("question, closed") << 1 << "close" << both << false;
    QTest::newRow("other kind is a notice") << 2 << "ok" << QStringList{"确认"} << true;
}

void tst_Prompts::promptAnswers()
{
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(QStringList, buttons);
    QFETCH(bool, result);

    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    ModalAnswer modal;
    QStringList shownButtons;
    // showPrompt does not return until its box is answered, so the answer has to be set up first.
    // It reads the button texts before it clicks, since the click ends the box.
    modal.answer([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        for (QAbstractButton *button : box->buttons())
            shownButtons << button->text();
        if (answer == QLatin1String("ok"))
            box->button(QMessageBox::Ok)->click();
        else if (answer == QLatin1String("cancel"))
            box->button(QMessageBox::Cancel)->click();
        else
            box->close();
    });
    QCOMPARE(window.showPrompt(QMessageBox::Warning, QStringLiteral("提示"),
                               QStringLiteral("没有数据，请重新查询"), kind),
             result);
    // Which buttons are there matters, not the order in which the box lists them, so both lists
    // are sorted.
    shownButtons.sort();
    buttons.sort();
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(modal.seen().size(), 1);
    QCOMPARE(modal.seen().first().title, QStringLiteral("提示"));
    QCOMPARE(modal.seen().first().text, QStringLiteral("没有数据，请重新查询"));
    QCOMPARE(modal.seen().first().icon, QMessageBox::Warning);
}

QTEST_MAIN(tst_Prompts)
#include "tst_prompts.moc"
