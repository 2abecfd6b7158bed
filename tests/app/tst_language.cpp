// The interface language: which translation files of the language folder
// the window installs, and the English translation shipped with it.
#include "app/waitingdialog.h"
#include "app/zrreport.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"
#include "tests/support/languagefolder.h"
#include "tests/support/modalanswer.h"
#include "timepick/qtimedlg.h"

#include <QtTest>
#include <QPushButton>
#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>

namespace {

// A translation is found by its context and source text together, so this and WindowTitle must
// match what the window translates, or the files written by addTitle would have no effect.
const QString WindowContext = QStringLiteral("zrReport");
// Serves both as the source text to translate and as the title expected when no translation
// applies.
const QString WindowTitle = QStringLiteral("数据记录查看");

// Writes a translation file at `relativePath` that translates the window
// title into `title`.
bool addTitle(LanguageFolder &folder, const QString &relativePath, const QString &title)
{
    return folder.addMessage(relativePath, WindowContext, WindowTitle, title);
}

// For "English" this gives a [General] section with language=English. An empty language still
// writes the key, with no value, which is a different case from an empty QByteArray.
QByteArray languageSetting(const QString &language)
{
    return "[General]\nlanguage=" + language.toUtf8() + "\n";
}

// Keeps the row order, so a comparison checks the order of the entries as well as their wording.
QStringList listItems(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Every text a widget tree shows: titles, labels, buttons, list and combo
// box entries, table headers.
QStringList shownTexts(const QWidget *root)
{
    // The root gives only its window title here; the loop covers its descendants, hidden ones
    // included, so the pages not on show are searched too.
    QStringList texts{root->windowTitle()};
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        texts << widget->toolTip();
        for (const QAction *action : widget->actions())
            texts << action->text();
        // The first matching type decides which text is read, and a widget of none of these types
        // adds only its tooltip and actions.
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *box = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        } else if (const auto *list = qobject_cast<const QListWidget *>(widget)) {
            texts << listItems(list);
        }
        // Stands apart from the chain above because a QListWidget is an item view too and would
        // otherwise miss this step. A view without a model is passed over.
        if (const auto *view = qobject_cast<const QAbstractItemView *>(widget);
            view && view->model()) {
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts << view->model()->headerData(column, Qt::Horizontal).toString();
        }
    }
    // Widgets without a tooltip or a text leave empty strings behind; dropping them lets an empty
    // result mean that nothing is shown.
    texts.removeAll(QString());
    return texts;
}

// Keeps each text that has at least one character from U+4E00 to U+9FFF, the main block of Chinese
// characters. A mixed text such as "Query 查询" is kept whole, while "Query" is dropped, so an empty
// result means none of the texts holds such a character.
QStringList chineseTexts(const QStringList &texts)
{
    QStringList chinese;
    for (const QString &text : texts) {
        if (std::any_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; }))
            chinese << text;
    }
    return chinese;
}

// Records every title a widget is given.
class TitleRecorder : public QObject
{
public:
    // The recorder watches from its construction until it is destroyed, when Qt drops the filter
    // by itself. Titles set earlier are not in the list.
    explicit TitleRecorder(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends this event after the title has changed, so windowTitle() already gives the new
        // one.
        if (watched == m_widget && event->type() == QEvent::WindowTitleChange)
            titles << m_widget->windowTitle();
        // Returning false passes the event on, so the widget behaves as if nobody were watching.
        return false;
    }

private:
    // Not owned, only watched.
    QWidget *m_widget;
};

// Searches the application's top-level widgets, since a dialog is a window of its own, and returns
// the first WaitingDialog found, or null when there is none.
WaitingDialog *progressDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<WaitingDialog *>(widget))
            return dialog;
    }
    return nullptr;
}

} // namespace

// The language folders and the settings file are put in place before a zrReport is made, because
// the tests look at its texts straight after construction. Each of them is a local object that
// outlives the window, while the database is shared through init() and cleanup().
class tst_Language : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folderFiles_data();
    void folderFiles();
    void builtInTexts_data();
    void builtInTexts();
    void english();
    void englishDialogsAndPrompts();
    void qtTexts_data();
    void qtTexts();

private:
    std::unique_ptr<FixtureDb> m_db;
};

void tst_Language::init()
{
    // Qt Test calls init() before every data row, so each row starts with a new database; when the
    // check below fails, the row's test function does not run.
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
}

void tst_Language::cleanup()
{
    // Runs after the test function has returned, when its local window is already gone.
    m_db.reset();
}

void tst_Language::folderFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("title");

    // Each file translates the title into its own name; the one that shows
    // was installed last.
    QTest::newRow("a file in a sub-folder") << QStringList{"deep/er/x.qm"} << "deep/er/x.qm";
    QTest::newRow("sub-folders before the folder's files")
        << QStringList{"a.qm", "z/x.qm"} << "a.qm";
    // The files are written in the listed order, b.qm and then a.qm. If the order of writing
    // decided, a.qm would show; b.qm showing means that a.qm was installed first, by name, and
    // b.qm over it.
    QTest::newRow("files in name order") << QStringList{"b.qm", "a.qm"} << "b.qm";
    // By name b.QM comes after a.qm and would win if it were installed, so the title a.qm shows
    // that it was left out. The next two rows work the same way.
    QTest::newRow("upper-case suffix") << QStringList{"a.qm", "b.QM"} << "a.qm";
    QTest::newRow("text file") << QStringList{"a.qm", "b.txt"} << "a.qm";
    QTest::newRow("suffix not at the end") << QStringList{"a.qm", "b.qm.bak"} << "a.qm";
    // Neither name counts as a translation, so the title stays in its source text.
    QTest::newRow("no translation file") << QStringList{"a.txt", "b.QM"} << WindowTitle;
}

void tst_Language::folderFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, title);

    LanguageFolder folder(QStringLiteral("Test"));
    // Each file translates the title into its own relative path, so the window's title names the
    // file that won.
    for (const QString &file : files)
        QVERIFY(addTitle(folder, file, file));
    const IniFile ini(languageSetting(QStringLiteral("Test")));

    zrReport window;
    QCOMPARE(window.windowTitle(), title);
}

void tst_Language::builtInTexts_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("locale");

    QTest::newRow("no settings file") << QByteArray() << "zh_CN";
    QTest::newRow("default Chinese") << languageSetting(QStringLiteral("Chinese")) << "zh_CN";
    QTest::newRow("a locale name") << languageSetting(QStringLiteral("de_DE")) << "de_DE";
    // The expected fr_FR is the default that the test itself sets before making the window.
    QTest::newRow("empty setting keeps the locale") << languageSetting(QString()) << "fr_FR";
}

// Without a folder for the language the built-in texts show, even beside an
// English folder; the default locale follows the setting.
void tst_Language::builtInTexts()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, locale);

    LanguageFolder english(QStringLiteral("English"));
    QVERIFY(english.addShipped());
    // No row with a language expects fr_FR, so zh_CN or de_DE in the last check can only come from
    // the window. The default locale belongs to the whole process, hence it is set anew for each
    // row.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    const IniFile ini(settings);

    zrReport window;
    QCOMPARE(window.windowTitle(), WindowTitle);
    QCOMPARE(listItems(window.findChild<QListWidget *>("check_listWidget")),
             (QStringList{"生产数据查询", "生产数据统计", "日志记录", "质量分析"}));
    QCOMPARE(window.findChild<QPushButton *>("pushButton_Checkdata")->text(), QStringLiteral("查询"));
    QCOMPARE(QLocale().name(), locale);
}

// The whole window is in English, the workers' progress titles and the
// waiting dialog's button included.
void tst_Language::english()
{
    LanguageFolder folder(QStringLiteral("English"));
    QVERIFY(folder.addShipped());
    const IniFile ini(languageSetting(QStringLiteral("English")));
    {
        // The inner block ends the window's life before the last check, which asks the application
        // for the translation.
        zrReport window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Data Record Viewer"));
        QCOMPARE(listItems(window.findChild<QListWidget *>("check_listWidget")),
                 (QStringList{"Records", "Statistics", "Logs", "Quality"}));
        QCOMPARE(window.findChild<QPushButton *>("pushButton_Checkdata")->text(),
                 QStringLiteral("Query"));
        QCOMPARE(window.findChild<QLabel *>("label_Title")->text(), QStringLiteral("Records"));
        QCOMPARE(chineseTexts(shownTexts(&window)), QStringList());
        // Month and day names stay those of the C locale, in English.
        QCOMPARE(QLocale().language(), QLocale::C);

        WaitingDialog *progress = progressDialog();
        QVERIFY(progress);
        // The dialog was made before the translations: it follows their change.
        QTRY_COMPARE(progress->findChild<QPushButton *>("waitingCancel")->text(),
                     QStringLiteral("Cancel"));
        QCOMPARE(chineseTexts(shownTexts(progress)), QStringList());
        // Attached before the click, since the titles change while the query runs and could not be
        // read back afterwards.
        TitleRecorder recorder(progress);
        QTest::mouseClick(window.findChild<QPushButton *>("pushButton_Checkdata"), Qt::LeftButton);
        // Both conditions are needed: the dialog is also hidden before the query begins, and the
        // title alone could be seen while work is still going on.
        QTRY_VERIFY(recorder.titles.contains(QStringLiteral("Reading the records")) && !progress->isVisible());
        QCOMPARE(recorder.titles.first(), QStringLiteral("Querying data"));
        QVERIFY(recorder.titles.contains(QStringLiteral("Counting")));
        QCOMPARE(chineseTexts(recorder.titles), QStringList());
        // Checked a second time because the query has now filled the table and the labels with
        // texts of its own.
        QCOMPARE(chineseTexts(shownTexts(&window)), QStringList());
    }
    // The translators went with the window.
    QCOMPARE(QCoreApplication::translate("zrReport", "数据记录查看"), WindowTitle);
}

// The date-time dialog and the prompts of an English window.
void tst_Language::englishDialogsAndPrompts()
{
    LanguageFolder folder(QStringLiteral("English"));
    QVERIFY(folder.addShipped());
    const IniFile ini(languageSetting(QStringLiteral("English")));
    zrReport window;

    QStringList dialogTexts;
    ModalAnswer answer;
    // The texts are gathered while the dialog is open, as it may not exist any more once the click
    // is done. Rejecting it lets the window go on.
    answer.answer([&dialogTexts](QWidget *modal) {
        dialogTexts = shownTexts(modal);
        qobject_cast<QDialog *>(modal)->reject();
    });
    QTest::mouseClick(window.findChild<QPushButton *>("pushButton_Set1_History"), Qt::LeftButton);
    QTRY_COMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("QTimeDlg"));
    // Without this an empty list would pass the next check and prove nothing.
    QVERIFY(!dialogTexts.isEmpty());
    QCOMPARE(chineseTexts(dialogTexts), QStringList());

    // The dialogs seen so far stay in the list, so the notice is the second and last one. No query
    // has run in this window, which is why saving brings up the notice.
    answer.accept();
    QTest::mouseClick(window.findChild<QPushButton *>("pushButton_SaveHistory"), Qt::LeftButton);
    QTRY_COMPARE(answer.seen().size(), 2);
    QCOMPARE(answer.seen().last().title, QStringLiteral("Notice"));
    QCOMPARE(answer.seen().last().text, QStringLiteral("No data. Please run a query first."));
}

void tst_Language::qtTexts_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("yes");

    QTest::newRow("no settings file") << QByteArray() << "取消" << "是(&Y)";
    QTest::newRow("Chinese") << languageSetting(QStringLiteral("Chinese")) << "取消" << "是(&Y)";
    QTest::newRow("a language without a folder")
        << languageSetting(QStringLiteral("de_DE")) << "取消" << "是(&Y)";
    QTest::newRow("English") << languageSetting(QStringLiteral("English")) << "Cancel" << "&Yes";
    // The Test folder's catalogue translates only Cancel. Yes therefore falls back to Qt's own
    // English text, which shows that the Chinese catalogue is not mixed in.
    QTest::newRow("a folder with Qt's catalogue")
        << languageSetting(QStringLiteral("Test")) << "Abbrechen" << "&Yes";
}

// Qt's standard buttons speak the interface's language: Chinese with the
// built-in texts, else that of the language folder's own Qt catalogue.
void tst_Language::qtTexts()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, cancel);
    QFETCH(QString, yes);
    const QString chinese =
        QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    // Only the rows that expect Chinese buttons depend on Qt's installed catalogue; the others run
    // without it.
    if (cancel == QStringLiteral("取消") && !QFileInfo::exists(chinese))
        QSKIP("Qt's Chinese catalogue is not installed (scripts/install-deps.sh installs it)");

    // Both folders exist in every row, so the setting alone decides which of them is used.
    LanguageFolder english(QStringLiteral("English"));
    QVERIFY(english.addShipped());
    LanguageFolder test(QStringLiteral("Test"));
    QVERIFY(test.addMessage(QStringLiteral("qt/qtbase_de.qm"), QStringLiteral("QPlatformTheme"),
                            QStringLiteral("Cancel"), QStringLiteral("Abbrechen")));
    const IniFile ini(settings);

    zrReport window;
    // Made after the window, whose translators must be installed by the time the buttons get their
    // texts.
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), yes);
}

QTEST_MAIN(tst_Language)
#include "tst_language.moc"
