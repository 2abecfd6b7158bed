// The window without a mouse: Enter in a form and on a button, the window's
// keys for the query, the export and the pages, the tooltips naming them and
// the focus mark of the buttons.
#include "app/zrreport.h"
#include "stats/statisticspage.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QListWidget>
#include <QStackedWidget>

namespace {

// Stamps a record with today's date at the given second after midnight, so recordToday(2) carries
// the time 00:00:02. The second must lie in 0 to 59 for the QTime to be valid; f5QueriesAgain
// passes 1 and then 2 so that its two records differ in time.
FixtureDb::Record recordToday(int second)
{
    return FixtureDb::Record(QDateTime(QDate::currentDate(), QTime(0, 0, second))
                                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Adds the result of each comparison, 0 or 1, so the sum is the number of pixels in exactly the
// focus colour; blended edge pixels do not count.
int focusPixels(const QImage &image)
{
    // qRgb gives an opaque value, so a translucent pixel of the same red, green and blue does not
    // match.
    const QRgb focus = qRgb(0, 60, 200);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == focus;
    }
    return count;
}

// The window shown and active, as the keys need it.
struct KeyboardWindow
{
    KeyboardWindow()
        : page(window)
    {
        window.show();
    }
    // The waiting dialog of a query takes the activation while it shows.
    bool isActive()
    {
        // Asks for the activation first and then waits for it, so a test can call this again after
        // a dialog to get the window back. It returns false when the wait times out.
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The window remembers its own focus child; with none, the key goes to the window itself,
        // where its shortcuts can still take it.
        QWidget *focus = window.focusWidget();
        QTest::keyClick(focus ? focus : &window, key, modifiers);
    }
    // The index counts from 0, so the page of Ctrl+2 is 1.
    int pageShown() const { return window.findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }

    // Declared before page because members are built in this order and page is made from the
    // window.
    zrReport window;
    ProductionControls page;
};

} // namespace

// Each test makes its FixtureDb before the window, so the window is destroyed first and does not
// outlive the database it reads. A test that sends keys checks isActive() before the first one,
// and again after a query.
class tst_Keyboard : public QObject
{
    Q_OBJECT
private slots:
    void enterInTheFormQueries_data();
    void enterInTheFormQueries();
    void enterPressesTheFocusedButton();
    void f5QueriesAgain();
    void ctrlEExports();
    void ctrlPPrintsTheReport();
    void pageKeys_data();
    void pageKeys();
    void tooltipsNameTheKeys();
    void focusedButtonIsMarked();
};

void tst_Keyboard::enterInTheFormQueries_data()
{
    // The focus column holds an object name, and the key travels as an int that the test casts
    // back to Qt::Key.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    // Return and the keypad's Enter are different key codes in Qt, so each needs a row of its own.
    QTest::newRow("model box, Return") << "comboBox_Model" << int(Qt::Key_Return);
    QTest::newRow("shift box, keypad Enter") << "comboBox_Banci" << int(Qt::Key_Enter);
}

void tst_Keyboard::enterInTheFormQueries()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addRecord(recordToday(1));
    KeyboardWindow w;
    QVERIFY(w.isActive());

    w.window.findChild<QWidget *>(focus)->setFocus();
    w.key(Qt::Key(key));
    // The result arrives after the key click has returned, hence a wait that keeps the event loop
    // running instead of a single check.
    QTRY_VERIFY(w.page.resultShown());
    QCOMPARE(w.page.count->text(), QStringLiteral("1"));
}

// Enter on a button presses that button, not the query.
void tst_Keyboard::enterPressesTheFocusedButton()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    KeyboardWindow w;
    QVERIFY(w.isActive());
    ModalAnswer answer;
    // The answer is prepared before the key is sent: a modal dialog may run its own event loop
    // inside the click, and nothing after the click would then run to close it.
    answer.reject();

    w.window.findChild<QPushButton *>("pushButton_Set1_History")->setFocus();
    w.key(Qt::Key_Return);
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("QTimeDlg"));
}

void tst_Keyboard::f5QueriesAgain()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addRecord(recordToday(1));
    KeyboardWindow w;
    QVERIFY(w.isActive());
    QVERIFY(w.page.runQuery());
    QCOMPARE(w.page.count->text(), QStringLiteral("1"));
    QVERIFY(w.isActive());

    db.addRecord(recordToday(2));
    // A query fills the title, so the one left by the first query is cleared to let the wait below
    // tell the new result from the old. The count going from 1 to 2 then shows that F5 read the
    // database again.
    w.page.title->clear();
    w.key(Qt::Key_F5);
    QTRY_VERIFY(w.page.resultShown());
    QCOMPARE(w.page.count->text(), QStringLiteral("2"));
}

void tst_Keyboard::ctrlEExports()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addRecord(recordToday(1));
    KeyboardWindow w;
    QVERIFY(w.isActive());
    QVERIFY(w.page.runQuery());
    QVERIFY(w.isActive());

    // The folder and the exported file go when this object does, so the file is read before the
    // test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keys.csv"));
    ModalAnswer answer;
    // Two answers for two dialogs in a row: the file dialog gets the path and the one after it is
    // accepted. Waiting for two seen dialogs also makes sure the export has got past its file
    // dialog before the file is read.
    answer.chooseFile(path).accept();
    w.key(Qt::Key_E, Qt::ControlModifier);
    QTRY_COMPARE(answer.seen().size(), 2);
    QCOMPARE(answer.seen().first().className, QStringLiteral("QFileDialog"));
    QVERIFY(ExportedFile::bytes(path).contains("总数,1\n"));
}

// On the statistics page F5 counts and Ctrl+P opens the print dialog.
void tst_Keyboard::ctrlPPrintsTheReport()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addRecord(recordToday(1));
    KeyboardWindow w;
    QVERIFY(w.isActive());
    // The page has to change first, because F5 and Ctrl+P are meant for the statistics page here.
    w.key(Qt::Key_2, Qt::ControlModifier);
    w.key(Qt::Key_F5);
    auto *page = w.window.findChild<StatisticsPage *>();
    // The report is asked for only once the count has ended.
    QTRY_VERIFY(!page->isCounting());
    QVERIFY(w.isActive());

    ModalAnswer answer;
    answer.reject();
    w.key(Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().title, QStringLiteral("打印报告"));
}

void tst_Keyboard::pageKeys_data()
{
    // Both from and to are rows of the navigation list, counted from 0, and are compared with the
    // index of the page stack.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");

    QTest::newRow("Ctrl+2") << 0 << int(Qt::Key_2) << int(Qt::ControlModifier) << 1;
    QTest::newRow("Ctrl+3") << 0 << int(Qt::Key_3) << int(Qt::ControlModifier) << 2;
    QTest::newRow("Ctrl+4") << 0 << int(Qt::Key_4) << int(Qt::ControlModifier) << 3;
    QTest::newRow("Ctrl+1") << 2 << int(Qt::Key_1) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Alt+Down") << 0 << int(Qt::Key_Down) << int(Qt::AltModifier) << 1;
    QTest::newRow("Alt+Up") << 2 << int(Qt::Key_Up) << int(Qt::AltModifier) << 1;
    // The ends do not wrap round: Alt+Up on row 0 stays on 0, and Alt+Down on row 3 stays on 3.
    QTest::newRow("Alt+Up on the first") << 0 << int(Qt::Key_Up) << int(Qt::AltModifier) << 0;
    QTest::newRow("Alt+Down on the last") << 3 << int(Qt::Key_Down) << int(Qt::AltModifier) << 3;
}

// The keys change the page and its title as the navigation list does.
void tst_Keyboard::pageKeys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    FixtureDb db(QCoreApplication::applicationDirPath());
    KeyboardWindow w;
    QVERIFY(w.isActive());
    auto *navigation = w.window.findChild<QListWidget *>("check_listWidget");
    // Selecting the row brings up the starting page, so the key is tried from there; for Ctrl+1
    // that is row 2, which makes the move to 0 visible.
    navigation->setCurrentRow(from);

    w.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.pageShown(), to);
    QCOMPARE(w.window.findChild<QLabel *>("label_Title")->text(), navigation->item(to)->text());
}

void tst_Keyboard::tooltipsNameTheKeys()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    const auto tip = [&window](const char *name) {
        return window.findChild<QWidget *>(name)->toolTip();
    };
    for (const char *query : {"pushButton_Checkdata", "pushButton_Checkdata_Calculate", "pushButton_Wandring"})
        QVERIFY2(tip(query).contains("F5") && tip(query).contains("Enter"), query);
    for (const char *exportButton : {"pushButton_SaveHistory", "pushButton_SaveCalculate", "pushButton_SaveWaring"})
        QVERIFY2(tip(exportButton).contains("Ctrl+E"), exportButton);
    QVERIFY(tip("pushButton_PrintReport").contains("Ctrl+P"));
    const auto *navigation = window.findChild<QListWidget *>("check_listWidget");
    // Rows count from 0 and keys from 1, so row 0 must name Ctrl+1.
    for (int row = 0; row < navigation->count(); ++row)
        QVERIFY(navigation->item(row)->toolTip().contains(QStringLiteral("Ctrl+%1").arg(row + 1)));
}

// A focused button wears the focus colour as its frame; without the focus
// it shows none of it, whatever its own colour.
void tst_Keyboard::focusedButtonIsMarked()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    KeyboardWindow w;
    QVERIFY(w.isActive());
    for (const char *name : {"pushButton_Checkdata", "pushButton_Set1_History"}) {
        auto *button = w.window.findChild<QPushButton *>(name);
        // The focus goes to another control first, so the first grab shows the button without its
        // mark even on the second round of the loop.
        w.page.model->setFocus();
        QTRY_VERIFY(!button->hasFocus());
        QCOMPARE(focusPixels(button->grab().toImage()), 0);
        // A widget reports hasFocus() only in the active window. The least count asked for below
        // is half of a plain 3 pixel frame: for a button of 100 x 30 it is 3 * 2 * 130 / 2 = 390,
        // which leaves room for rounded or blended corners.
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        // A frame of 3 pixels on each side.
        QVERIFY2(focusPixels(button->grab().toImage()) >= 3 * 2 * (button->width() + button->height()) / 2,
                 name);
    }
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
