// The window's prompt box, its waiting dialog driven by progress maps, and
// the blocking wait that ends on sgFinish().
#include "app/waitingdialog.h"
#include "app/zrreport.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QProgressBar>

namespace {

void tick(WaitingDialog &dialog, int times)
{
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(&dialog, "UpdateSlot");
}

int barValue(const QWidget &dialog)
{
    return dialog.findChild<QProgressBar *>()->value();
}

// The window's own waiting dialog, or a local one of waitForFinish().
WaitingDialog *visibleWaitingDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<WaitingDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

WaitingDialog *windowWaitingDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<WaitingDialog *>(widget))
            return dialog;
    }
    return nullptr;
}

} // namespace

class tst_Prompts : public QObject
{
    Q_OBJECT
private slots:
    void cyclingBar();
    void barFollowsTimer();
    void progressMaps_data();
    void progressMaps();
    void waitForFinishEndsOnlyOnFinish();
    void finishBeforeWaitIsNotKept();
    void promptAnswers_data();
    void promptAnswers();
};

void tst_Prompts::cyclingBar()
{
    WaitingDialog dialog;
    dialog.startWaiting(50, 150);
    const QProgressBar *bar = dialog.findChild<QProgressBar *>();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 150);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bar->isTextVisible());

    int highest = 0;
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
    values.clear();
    QTRY_VERIFY(values.size() >= 4);
    QCOMPARE(values.mid(0, 4), (QList<int>{1, 2, 0, 1}));
}

void tst_Prompts::progressMaps_data()
{
    QTest::addColumn<QVariantList>("maps");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("title");

    const QVariantMap start{{"Type", "start"}};
    const QVariantMap counting{{"Type", "start"}, {"msg", "正在获取数量"}};
    QTest::newRow("start") << QVariantList{start} << true << "正在查询数据";
    QTest::newRow("start with a title") << QVariantList{counting} << true << "正在获取数量";
    QTest::newRow("retitled while shown") << QVariantList{start, counting} << true
                                          << "正在获取数量";
    QTest::newRow("stop keeps the last title")
        << QVariantList{start, counting, QVariantMap{{"Type", "stop"}, {"msg", "正在获取数量"}}}
        << false << "正在获取数量";
    QTest::newRow("no type") << QVariantList{start, QVariantMap{{"msg", "x"}}} << false
                             << "正在查询数据";
    QTest::newRow("type is case-sensitive") << QVariantList{QVariantMap{{"Type", "Start"}}}
                                            << false << "";
}

void tst_Prompts::progressMaps()
{
    QFETCH(QVariantList, maps);
    QFETCH(bool, visible);
    QFETCH(QString, title);

    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    WaitingDialog *dialog = windowWaitingDialog();
    QVERIFY(dialog);
    for (const QVariant &map : maps) {
        tick(*dialog, 5);   // a further start map restarts the bar
        QVERIFY(QMetaObject::invokeMethod(&window, "onProgressForTsk",
                                          Q_ARG(QVariantMap, map.toMap())));
    }
    QCOMPARE(dialog->isVisible(), visible);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    if (visible)
        QCOMPARE(barValue(*dialog), 0);
}

// Closing the waiting dialog with Escape hides it but the wait goes on until
// the window emits sgFinish().
void tst_Prompts::waitForFinishEndsOnlyOnFinish()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    bool waiting = true;
    bool waitedOnAfterEscape = false;
    bool hiddenByEscape = false;
    QString title;
    Qt::WindowModality modality = Qt::NonModal;
    QTimer::singleShot(0, this, [&] {
        if (WaitingDialog *dialog = visibleWaitingDialog()) {
            title = dialog->windowTitle();
            modality = dialog->windowModality();
            QTest::keyClick(dialog, Qt::Key_Escape);
            hiddenByEscape = !dialog->isVisible();
        }
        QTimer::singleShot(0, this, [&] {
            waitedOnAfterEscape = waiting;
            emit window.sgFinish();
        });
    });
    window.waitForFinish(QStringLiteral("正在导出数据，请稍等"));
    waiting = false;
    QVERIFY(hiddenByEscape);
    QVERIFY(waitedOnAfterEscape);
    QCOMPARE(title, QStringLiteral("正在导出数据，请稍等"));
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(visibleWaitingDialog(), nullptr);
}

void tst_Prompts::finishBeforeWaitIsNotKept()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    emit window.sgFinish();
    bool ranInsideWait = false;
    QTimer::singleShot(0, this, [&] {
        ranInsideWait = visibleWaitingDialog() != nullptr;
        emit window.sgFinish();
    });
    window.waitForFinish(QStringLiteral("正在查询记录，请稍等"));
    QVERIFY(ranInsideWait);
}

void tst_Prompts::promptAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");   // "ok", "cancel" or "close"
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("result");

    const QStringList both{"确认", "取消"};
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
