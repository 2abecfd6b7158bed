// The main window's generated form, built on a bare window before any of the
// window's own start-up steps.
#include "ui_zrreport.h"

#include <QMainWindow>

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTranslator>

#include <memory>

namespace {

// Marks every text it is asked for in the form's context, so a test can tell
// which texts went through the translation machinery.
class MarkingTranslator : public QTranslator
{
public:
    // Tests build their expected texts through this function as well, so the mark is defined in
    // one place: "50" becomes "~50".
    static QString mark(const QString &source) { return QStringLiteral("~") + source; }

    // installTranslator() returns false for a translator that calls itself empty, and a
    // QTranslator with no loaded file does so by default. This one computes its answers and has no
    // file.
    bool isEmpty() const override { return false; }

    // A null result tells Qt that this translator has no answer, and the source text is shown as
    // it is. Texts of other contexts thus stay unmarked, which is how a test can tell them apart,
    // and an empty text stays empty. Sources are read as UTF-8 because the form's texts are
    // Chinese.
    QString translate(const char *context, const char *sourceText,
                      const char * /*disambiguation*/, int /*n*/) const override
    {
        if (qstrcmp(context, "zrReportClass") != 0 || qstrlen(sourceText) == 0)
            return QString();
        return mark(QString::fromUtf8(sourceText));
    }
};

} // namespace

// init() and cleanup() run around every data row, so each row looks at a newly built form.
// objectName() and textsAreTranslatedInTheFormContext() build a window of their own, since they
// have to prepare something before setupUi() runs.
class tst_Form : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void objectName_data();
    void objectName();
    void showsProductionPageFirst();
    void periodLabelsShowSampleTime();
    void comboBoxesHoldTheirSingleItem_data();
    void comboBoxesHoldTheirSingleItem();
    void namedWidgets_data();
    void namedWidgets();
    void styleSheets_data();
    void styleSheets();
    void recordImageIsAtMost150Square();
    void navigationItemsLeaveTheirHeightToTheWindow();
    void textsAreTranslatedInTheFormContext();

private:
    // Owns the widgets of the form. m_ui holds plain pointers to them, which are valid from
    // setupUi() in init() until this window is destroyed in cleanup().
    std::unique_ptr<QMainWindow> m_window;
    Ui::zrReportClass m_ui;
};

void tst_Form::init()
{
    m_window = std::make_unique<QMainWindow>();
    m_ui.setupUi(m_window.get());
}

void tst_Form::cleanup()
{
    m_window.reset();
}

// setupUi() names a window that has no name and keeps a name given earlier, so both starting
// points are covered.
void tst_Form::objectName_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("unnamed window") << QString() << "zrReportClass";
    QTest::newRow("named window") << "viewerWindow" << "viewerWindow";
}

void tst_Form::objectName()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    QMainWindow window;
    // Has to come before setupUi(): set afterwards, the name would simply overwrite whatever
    // setupUi() chose, and the row would prove nothing.
    window.setObjectName(before);
    Ui::zrReportClass ui;
    ui.setupUi(&window);

    QCOMPARE(window.objectName(), after);
}

void tst_Form::showsProductionPageFirst()
{
    QStackedWidget *stack = m_ui.stackedWidget;
    // Pages are reached by index, so their order matters as much as their number. It matches the
    // navigation list: production at 0, statistics at 1, logs at 2, even though the object names
    // suggest another order.
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("page_2"));
    QCOMPARE(stack->widget(1)->objectName(), QStringLiteral("page_3"));
    QCOMPARE(stack->widget(2)->objectName(), QStringLiteral("page"));
    QCOMPARE(stack->currentWidget(), m_ui.page_2);
}

void tst_Form::periodLabelsShowSampleTime()
{
    const QList<QLabel *> labels = {
        m_ui.label_Time1_History, m_ui.label_Time2_History, m_ui.label_Time1_Count,
        m_ui.label_Time2_Count, m_ui.label_Time1_warning, m_ui.label_Time2_warning,
    };
    // Nothing has set a period on the bare form, so the start and end labels of all three pages
    // still hold the design's sample text.
    for (const QLabel *label : labels)
        QCOMPARE(label->text(), QStringLiteral("2017-11-11 11:11:11"));
}

// Each box holds one entry before any list from the database or settings is added to it. The texts
// differ between boxes: the production shift starts with 全天, the statistics shift with 所有.
void tst_Form::comboBoxesHoldTheirSingleItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("item");

    QTest::newRow("model") << "comboBox_Model" << "所有";
    QTest::newRow("production shift") << "comboBox_Banci" << "全天";
    QTest::newRow("statistics shift") << "comboBox_Banci_Calculate" << "所有";
    QTest::newRow("log kind") << "comboBox_Wandring_Log" << "数据类型查询";
}

void tst_Form::comboBoxesHoldTheirSingleItem()
{
    QFETCH(QString, name);
    QFETCH(QString, item);

    const auto *box = m_window->findChild<QComboBox *>(name);
    // findChild() returns null for an unknown name or another widget type; stopping here keeps the
    // lines below from using a null pointer.
    QVERIFY(box);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemText(0), item);
    QCOMPARE(box->currentIndex(), 0);
}

void tst_Form::namedWidgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("page"); // stacked page holding the widget, empty outside

    // The widget's name doubles as the row's name, so a failing row says at once which widget is
    // concerned.
    const auto row = [](const char *name, const char *className, const char *page) {
        QTest::newRow(name) << name << className << page;
    };
    // These sit around the stacked pages, or are the stack itself, so no page holds them and the
    // expected page is empty.
    row("centralWidget", "QWidget", "");
    row("label_Title", "QLabel", "");
    row("check_listWidget", "QListWidget", "");
    row("stackedWidget", "QStackedWidget", "");
    row("menuBar", "QMenuBar", "");
    row("statusBar", "QStatusBar", "");

    // A page is listed as held by itself, because isAncestorOf() is also true for the widget it is
    // called on.
    row("page_2", "ProductionPage", "page_2");
    for (const char *name : { "label_18", "label_17", "label_Time1_History", "label_Time2_History",
                              "label_14", "label_15", "label_16", "label_Number",
                              "label_Tab2_Title", "CheckDlg_label_Pic", "label",
                              "labelTitle_Checkdata", "showPage_Label_Checkdata",
                              "showNum_Label_Checkdata" })
        row(name, "QLabel", "page_2");
    for (const char *name : { "pushButton_Set1_History", "pushButton_Set2_History",
                              "pushButton_Checkdata", "pushButton_SaveHistory",
                              "Prev_checkShengchang", "Next_checkShengchang" })
        row(name, "QPushButton", "page_2");
    row("comboBox_Model", "QComboBox", "page_2");
    row("comboBox_Banci", "QComboBox", "page_2");
    row("tableView_checkShengchang", "QTableView", "page_2");
    row("LineNumber_checkShengchang", "QLineEdit", "page_2");
    row("checkBox_Live_History", "QCheckBox", "page_2");

    row("page_3", "StatisticsPage", "page_3");
    for (const char *name : { "label_22", "label_20", "label_Time1_Count", "label_Time2_Count",
                              "label_21" })
        row(name, "QLabel", "page_3");
    for (const char *name : { "pushButton_Set1_Count", "pushButton_Set2_Count",
                              "pushButton_Checkdata_Calculate", "pushButton_SaveCalculate",
                              "pushButton_SaveReport" })
        row(name, "QPushButton", "page_3");
    row("widget_Charts", "CountCharts", "page_3");
    row("comboBox_Banci_Calculate", "QComboBox", "page_3");
    row("scrollArea", "QScrollArea", "page_3");
    row("scrollAreaWidgetContents", "QWidget", "page_3");

    row("page", "LogPage", "page");
    for (const char *name : { "label_12", "label_13", "label_Time1_warning", "label_Time2_warning",
                              "label_Tab3_Title", "labelTitle_Checkdata_2",
                              "showPage_Label_Checkdata_2", "showNum_Label_Checkdata_2" })
        row(name, "QLabel", "page");
    for (const char *name : { "pushButton_Set1_Warning", "pushButton_Set2_Warning",
                              "pushButton_Wandring", "pushButton_SaveWaring", "Prev_checklog",
                              "Next_checklog" })
        row(name, "QPushButton", "page");
    row("comboBox_Wandring_Log", "QComboBox", "page");
    row("tableView_TWarning", "QTableView", "page");
    row("LineNumber_log", "QLineEdit", "page");
    row("checkBox_Live_Warning", "QCheckBox", "page");
}

void tst_Form::namedWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, page);

    // The window finds its widgets by name: each name must be unique.
    const QList<QWidget *> found = m_window->findChildren<QWidget *>(name);
    // Checked before first() is called, which must not be used on an empty list. With two widgets
    // of one name, findChild() would return one of them without any sign of the other.
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    // Compares the exact class, not a base: a page that was a plain QWidget instead of a
    // ProductionPage would fail here, although findChildren<QWidget *>() accepts both.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);

    const QWidget *holder = nullptr;
    // Pages do not contain one another, so at most one matches and the loop can run on without a
    // break. The holder stays null for a widget outside the stack.
    for (int i = 0; i < m_ui.stackedWidget->count(); ++i) {
        if (m_ui.stackedWidget->widget(i)->isAncestorOf(widget))
            holder = m_ui.stackedWidget->widget(i);
    }
    QCOMPARE(holder ? holder->objectName() : QString(), page);
}

// One widget stands for each kind of control. The comparison is by character, so the order of the
// properties and a final line break count: the model box's sheet ends with one, the shift box's
// does not.
void tst_Form::styleSheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("styleSheet");

    QTest::newRow("page title") << "label_Title"
                                << "font: 75 11pt \"Consolas\";\nbackground-color: rgb(170, 170, 127);";
    QTest::newRow("period caption") << "label_13"
                                    << "font: 75 10pt \"Consolas\";\nbackground-color: rgb(170, 170, 127);";
    QTest::newRow("period value") << "label_Time2_Count"
                                  << "font: 75 10pt \"Consolas\";\nbackground-color: rgb(255, 255, 255);";
    QTest::newRow("push button") << "pushButton_SaveWaring"
                                 << "background-color: rgb(85, 255, 0);\nfont: 75 10pt \"Consolas\";";
    // styleSheet() returns what was set on the widget itself, not what it inherits, so empty means
    // that the paging buttons have no sheet of their own.
    QTest::newRow("paging button") << "Next_checkShengchang" << "";
    QTest::newRow("filter caption") << "label_21"
                                    << "background-color: rgb(170, 170, 127);\nfont: 75 11pt \"Consolas\";";
    QTest::newRow("navigation") << "check_listWidget" << "font: 75 11pt \"Consolas\";\n";
    QTest::newRow("model box") << "comboBox_Model" << "font: 75 10pt \"Consolas\";\n";
    QTest::newRow("shift box") << "comboBox_Banci" << "font: 75 10pt \"Consolas\";";
}

void tst_Form::styleSheets()
{
    QFETCH(QString, name);
    QFETCH(QString, styleSheet);

    const auto *widget = m_window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->styleSheet(), styleSheet);
}

// The box shows a picture of at most 150 x 150 whole inside its frame.
void tst_Form::recordImageIsAtMost150Square()
{
    // The frame is drawn inside the widget on both sides, so it is added twice. With a frame width
    // of 1 the limit is 152, leaving 150 for the picture; a limit of 150 would leave 148.
    const int frame = 2 * m_ui.CheckDlg_label_Pic->frameWidth();
    QCOMPARE(m_ui.CheckDlg_label_Pic->maximumSize(), QSize(150 + frame, 150 + frame));
    // Expanding in both directions lets the layout enlarge the box up to that maximum.
    QCOMPARE(m_ui.CheckDlg_label_Pic->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(m_ui.CheckDlg_label_Pic->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void tst_Form::navigationItemsLeaveTheirHeightToTheWindow()
{
    const QStringList texts = { "生产数据查询", "生产数据统计", "日志记录" };
    const QListWidget *list = m_ui.check_listWidget;
    // Comes before the loop so that texts.at(row) stays within the list.
    QCOMPARE(list->count(), texts.size());
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        QCOMPARE(item->text(), texts.at(row));
        // An item without a size of its own has an invalid size hint, and the view then works out
        // the height from the font. A size stored in the form would override that.
        QVERIFY(!item->sizeHint().isValid());
        QCOMPARE(item->font().pointSize(), 10);
        QVERIFY(item->font().bold());
        QCOMPARE(item->background().color(), QColor(182, 182, 182));
    }
    // No entry is current on the bare form, although the stack already shows its first page: the
    // form itself does not tie the list to the stack.
    QCOMPARE(list->currentRow(), -1);
}

void tst_Form::textsAreTranslatedInTheFormContext()
{
    MarkingTranslator translator;
    // setupUi() looks the texts up while it runs, so the translator must be installed before it.
    // It is removed before the first check because a failing check leaves the function at once.
    // The texts keep their marks, since a plain QMainWindow does not look them up again.
    QCoreApplication::installTranslator(&translator);
    QMainWindow window;
    Ui::zrReportClass ui;
    ui.setupUi(&window);
    QCoreApplication::removeTranslator(&translator);

    // These take one text from each kind of place it can be stored in: the window title, a list
    // item, a combo box item, a line edit and a button.
    QCOMPARE(window.windowTitle(), MarkingTranslator::mark("zrReport"));
    QCOMPARE(ui.check_listWidget->item(2)->text(), MarkingTranslator::mark("日志记录"));
    QCOMPARE(ui.comboBox_Wandring_Log->itemText(0), MarkingTranslator::mark("数据类型查询"));
    QCOMPARE(ui.LineNumber_log->text(), MarkingTranslator::mark("50"));
    QCOMPARE(ui.pushButton_SaveReport->text(), MarkingTranslator::mark("导出报告"));

    // The form's own labels; the charts' note is the charts' text.
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // A label with an empty text would fail this check, because translate() leaves empty texts
        // unmarked; the picture box is therefore kept out of it.
        if (label != ui.CheckDlg_label_Pic && !ui.widget_Charts->isAncestorOf(label))
            QVERIFY2(label->text().startsWith('~'), qPrintable(label->objectName()));
    }
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    for (const QPushButton *button : buttons)
        QVERIFY2(button->text().startsWith('~'), qPrintable(button->objectName()));
    const QList<QCheckBox *> boxes = window.findChildren<QCheckBox *>();
    // Without this an empty list would pass the loop below with nothing checked.
    QVERIFY(!boxes.isEmpty());
    for (const QCheckBox *box : boxes)
        QVERIFY2(box->text().startsWith('~'), qPrintable(box->objectName()));
}

// The form consists of widgets, which need a QApplication; QTEST_MAIN creates one before the tests
// run.
QTEST_MAIN(tst_Form)
#include "tst_form.moc"
