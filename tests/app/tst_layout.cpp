// The window's layout in each shipped language: the navigation list, the
// period captions, the filter boxes, the room the window needs, and a form
// that keeps its geometry whatever the data.
#include "app/zrreport.h"
#include "browse/productiontablemodel.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/formcontrols.h"
#include "tests/support/inifile.h"
#include "tests/support/languagefolder.h"
#include "ui_zrreport.h"

#include <QtTest>
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The smallest screen the window serves, less a title bar.
const QSize SmallScreen(1024, 600 - 40);

QByteArray languageSetting(const QString &language)
{
    return "[General]\nlanguage=" + language.toUtf8() + "\n";
}

// Gives position and size for failure messages: a rectangle at 10,20 of 300 by 40 becomes "10,20
// 300x40".
QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Where each control of every page sits in the window, and the window's size;
// each page is shown in turn so that its layout is in force.
QMap<QString, QRect> formGeometry(zrReport &window)
{
    // The object name is the key, so each control needs a name of its own across the pages; a
    // repeated name would replace the earlier entry.
    QMap<QString, QRect> geometry;
    // Only the size matters: the position is left at 0,0 so that a window moved on the screen does
    // not count as a change.
    geometry.insert(QStringLiteral("window"), QRect(QPoint(), window.size()));
    auto *list = window.findChild<QListWidget *>("check_listWidget");
    auto *stack = window.findChild<QStackedWidget *>("stackedWidget");
    // Remembered so that measuring leaves the window on the page it found.
    const int shown = list->currentRow();
    for (int page = 0; page < stack->count(); ++page) {
        list->setCurrentRow(page);
        // Changing the page may only post a layout request. Delivering those requests now, for all
        // objects, makes the positions read below the current ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget *control : FormControls(stack->widget(page)).controls())
            geometry.insert(control->objectName(),
                            QRect(control->mapTo(&window, QPoint()), control->size()));
    }
    list->setCurrentRow(shown);
    return geometry;
}

// Runs the production query and waits until its title and first page show.
bool showFirstPage(const ProductionControls &production)
{
    // The query works in the background, so this waits up to 20 seconds and returns false if the
    // time runs out. The table must hold exactly 50 rows, one full page, so the caller has to add
    // at least 50 records first; the tests here add 60.
    production.startQuery();
    return QTest::qWaitFor(
        [&production] {
            return !production.title->text().isEmpty() && production.view->model()->rowCount() == 50;
        },
        20000);
}

} // namespace

// Each test takes a language from its data row and gets its window from showWindow(), which writes
// the settings file before the window is made. init() and cleanup() surround every row, and the
// window is a local of the test, so it is gone before the members it depends on are reset.
class tst_Layout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void navigationEntriesFit_data();
    void navigationEntriesFit();
    void periodValuesAlign_data();
    void periodValuesAlign();
    void modelBoxFontIsTheShiftBoxFont_data();
    void modelBoxFontIsTheShiftBoxFont();
    void everythingReachableOnASmallScreen_data();
    void everythingReachableOnASmallScreen();
    void longValuesKeepTheForm_data();
    void longValuesKeepTheForm();
    void productionColumnsFitAtTheDefaultSize_data();
    void productionColumnsFitAtTheDefaultSize();

private:
    void addLanguageRows();
    // The window in `language`, shown.
    std::unique_ptr<zrReport> showWindow(const QString &language);

    std::unique_ptr<FixtureDb> m_db;
    std::unique_ptr<LanguageFolder> m_english;
    std::unique_ptr<IniFile> m_ini;
};

void tst_Layout::init()
{
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
    // The English folder is there for the Chinese rows as well; the language setting picks the
    // texts.
    m_english = std::make_unique<LanguageFolder>(QStringLiteral("English"));
    QVERIFY(m_english->addShipped());
}

void tst_Layout::cleanup()
{
    // Undoes the setup in reverse order. The settings file may not exist if a test stopped before
    // showWindow(), and resetting an empty pointer does nothing.
    m_ini.reset();
    m_english.reset();
    m_db.reset();
}

// Adds the column together with its rows, so a data function that calls this needs no column of
// its own, and its test fetches "language".
void tst_Layout::addLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "Chinese";
    QTest::newRow("English") << "English";
}

std::unique_ptr<zrReport> tst_Layout::showWindow(const QString &language)
{
    // Kept in a member because the settings file has to outlive this function and stay in place as
    // long as the window may read it.
    m_ini = std::make_unique<IniFile>(languageSetting(language));
    auto window = std::make_unique<zrReport>();
    window->show();
    // A window that does not appear in time gives null, so callers check the pointer before using
    // it.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void tst_Layout::navigationEntriesFit_data()
{
    addLanguageRows();
}

// Each entry shows whole inside the list, which never scrolls sideways and
// keeps its width.
void tst_Layout::navigationEntriesFit()
{
    QFETCH(QString, language);
    const auto window = showWindow(language);
    QVERIFY(window);
    const auto *list = window->findChild<QListWidget *>("check_listWidget");
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The policy only hides the scroll bar; a maximum of 0 shows that there is nothing to scroll
    // to. Equal minimum and maximum widths, checked next, fix the list's width.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(list->minimumWidth(), list->maximumWidth());
    const QRect viewport = list->viewport()->rect();
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        // Measured with the item's own font, and required to be smaller than the entry, not equal
        // to it. The check on the viewport also catches an entry cut off at the bottom.
        const int textWidth = QFontMetrics(item->font()).horizontalAdvance(item->text());
        const QRect rect = list->visualItemRect(item);
        QVERIFY2(viewport.contains(rect), qPrintable(item->text()));
        QVERIFY2(textWidth < rect.width(), qPrintable(item->text()));
    }
}

void tst_Layout::periodValuesAlign_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // Crosses the two languages with three pages into six rows, named like "Chinese, production".
    // The page's name goes into the row's title only; the index selects the page.
    for (const char *language : {"Chinese", "English"}) {
        const auto row = [language](const char *page, int index, const char *start, const char *end) {
            QTest::addRow("%s, %s", language, page) << language << index << start << end;
        };
        row("production", 0, "label_Time1_History", "label_Time2_History");
        row("statistics", 1, "label_Time1_Count", "label_Time2_Count");
        row("logs", 2, "label_Time1_warning", "label_Time2_warning");
    }
}

void tst_Layout::periodValuesAlign()
{
    QFETCH(QString, language);
    QFETCH(int, page);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto window = showWindow(language);
    QVERIFY(window);
    window->findChild<QListWidget *>("check_listWidget")->setCurrentRow(page);

    const auto *startLabel = window->findChild<QLabel *>(start);
    const auto *endLabel = window->findChild<QLabel *>(end);
    // A label on a page that is not current is not visible, and its position may not have been
    // laid out yet, so the comparison waits for it.
    QTRY_VERIFY(startLabel->isVisible());
    // Both positions are mapped to the window, because x() is relative to the parent and the
    // labels may have different ones.
    QCOMPARE(startLabel->mapTo(window.get(), QPoint()).x(), endLabel->mapTo(window.get(), QPoint()).x());
}

void tst_Layout::modelBoxFontIsTheShiftBoxFont_data()
{
    addLanguageRows();
}

// The model box shows its text in its line edit, the shift box in itself.
void tst_Layout::modelBoxFontIsTheShiftBoxFont()
{
    QFETCH(QString, language);
    const auto window = showWindow(language);
    QVERIFY(window);
    const auto *model = window->findChild<QComboBox *>("comboBox_Model");
    const auto *shift = window->findChild<QComboBox *>("comboBox_Banci");
    // A combo box has a line edit only when it is editable; the checks below would otherwise use a
    // null pointer.
    QVERIFY(model->lineEdit());
    // QFontInfo tells which font is really used after matching, whereas a QFont holds only what
    // was asked for.
    QCOMPARE(QFontInfo(model->lineEdit()->font()).family(), QFontInfo(shift->font()).family());
    QCOMPARE(QFontInfo(model->lineEdit()->font()).pixelSize(), QFontInfo(shift->font()).pixelSize());
    QCOMPARE(QFontInfo(model->lineEdit()->font()).weight(), QFontInfo(shift->font()).weight());
}

void tst_Layout::everythingReachableOnASmallScreen_data()
{
    addLanguageRows();
}

// On a screen of 1024 x 600 each page shows every control inside the window
// and at least at its smallest useful size.
void tst_Layout::everythingReachableOnASmallScreen()
{
    QFETCH(QString, language);
    const auto window = showWindow(language);
    QVERIFY(window);
    // Checked before resizing, since a layout can keep a window larger than the size it is given.
    // The limits are 1024 and 600 - 40 = 560.
    const QSize needed = window->minimumSizeHint();
    QVERIFY2(needed.width() <= SmallScreen.width() && needed.height() <= SmallScreen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
    window->resize(SmallScreen);
    auto *stack = window->findChild<QStackedWidget *>("stackedWidget");
    for (int page = 0; page < stack->count(); ++page) {
        window->findChild<QListWidget *>("check_listWidget")->setCurrentRow(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget *control : FormControls(stack->widget(page)).controls()) {
            const QRect rect(control->mapTo(window.get(), QPoint()), control->size());
            // The control's whole rectangle, in window coordinates, must lie inside the window;
            // one pixel over an edge fails. The width is then held against the control's own
            // smallest hint, so a control squeezed to fit fails too.
            QVERIFY2(window->rect().contains(rect), qPrintable(control->objectName()));
            QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                     qPrintable(control->objectName()));
        }
    }
}

void tst_Layout::longValuesKeepTheForm_data()
{
    addLanguageRows();
}

// A result of long model names and large numbers moves no control of any
// page.
void tst_Layout::longValuesKeepTheForm()
{
    QFETCH(QString, language);
    // 60 records fill a first page of 50, which showFirstPage() waits for.
    QVERIFY(m_db->addRecords(60, FixtureDb::longRecord));
    const auto window = showWindow(language);
    QVERIFY(window);
    // Measured before any query, so the form with an empty table is what the later geometry is
    // held against.
    const QMap<QString, QRect> before = formGeometry(*window);

    const ProductionControls production(*window);
    QVERIFY(showFirstPage(production));
    // Makes sure that the long values are really on show, or an unchanged form would prove
    // nothing.
    QCOMPARE(production.cell(0, ProductionTableModel::Model), FixtureDb::longRecord(0).model.toString());
    const QMap<QString, QRect> after = formGeometry(*window);
    // A control missing afterwards gives a null rectangle from value() and fails here; one that is
    // new afterwards shows up in the comparison of the keys below.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1 %2 -> %3").arg(it.key(), rectText(it.value()), rectText(after.value(it.key())))));
    QCOMPARE(after.keys(), before.keys());
}

void tst_Layout::productionColumnsFitAtTheDefaultSize_data()
{
    addLanguageRows();
}

// At the form's own size the production table shows every column without
// scrolling sideways, with room for row numbers of seven digits.
void tst_Layout::productionColumnsFitAtTheDefaultSize()
{
    QFETCH(QString, language);
    QVERIFY(m_db->addRecords(60, FixtureDb::longRecord));
    const auto window = showWindow(language);
    QVERIFY(window);
    // A bare form is set up only to learn the size given in the design, which the real window then
    // takes on. The widgets belong to the form, so the Ui object can be a temporary.
    QMainWindow form;
    Ui::zrReportClass().setupUi(&form);
    window->resize(form.size());

    const ProductionControls production(*window);
    QVERIFY(showFirstPage(production));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QHeaderView *columns = production.view->horizontalHeader();
    // Seven zeros stand in for a row number of seven digits, as the 60 records here give only two.
    const int rowNumbers = production.view->verticalHeader()->fontMetrics().horizontalAdvance(
        QStringLiteral("0000000"));
    // Viewport and row header together are the width that numbers and columns share; taking off
    // the seven digits leaves the room for the columns. With a viewport of 900, a header of 30 and
    // digits of 56 wide, the columns may take up 874.
    const int room = production.view->viewport()->width() + production.view->verticalHeader()->width()
                     - rowNumbers;
    QVERIFY2(columns->length() <= room, qPrintable(QStringLiteral("%1 > %2").arg(columns->length()).arg(room)));
    QCOMPARE(production.view->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
