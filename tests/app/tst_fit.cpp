// The window on each screen the line uses, at the screen's scale factor
// (QT_SCALE_FACTOR, set per run of this test) and in each shipped language:
// it fits the screen, and every page shows whole, with nothing cut and no
// scroll bar on the form.
#include "app/zrreport.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/formcontrols.h"
#include "tests/support/inifile.h"
#include "tests/support/languagefolder.h"

#include <QtTest>
#include <QListWidget>
#include <QStackedWidget>

namespace {

// Room a title bar and a panel take from the screen, in logical pixels.
const int WindowFrame = 40;

// The screen the line uses at each scale factor, in device pixels.
QSize screenOfScale(qreal scale)
{
    if (qFuzzyCompare(scale, 1.5))
        return QSize(1280, 800);
    if (qFuzzyCompare(scale, 2.0))
        return QSize(1920, 1080);
    return qFuzzyCompare(scale, 1.0) ? QSize(1024, 600) : QSize();
}

QString listed(const QStringList &faults)
{
    return faults.join(QStringLiteral("; "));
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The room the window and each of its pages need, to show which is too big.
QString neededText(const zrReport &window)
{
    QStringList sizes{QStringLiteral("window ") + sizeText(window.minimumSizeHint())};
    const auto *stack = window.findChild<QStackedWidget *>("stackedWidget");
    for (int page = 0; page < stack->count(); ++page)
        sizes << stack->widget(page)->objectName() + QLatin1Char(' ')
                     + sizeText(stack->widget(page)->minimumSizeHint());
    return listed(sizes);
}

} // namespace

class tst_Fit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void pageShowsWhole_data();
    void pageShowsWhole();

private:
    void addLanguageRows();
    // The window in `language`, shown at the size of the screen.
    std::unique_ptr<zrReport> showWindow(const QString &language);

    QSize m_screen;
    std::unique_ptr<FixtureDb> m_db;
    std::unique_ptr<LanguageFolder> m_english;
    std::unique_ptr<IniFile> m_ini;
};

void tst_Fit::initTestCase()
{
    const qreal scale = qApp->devicePixelRatio();
    const QSize device = screenOfScale(scale);
    QVERIFY2(device.isValid(), qPrintable(QStringLiteral("no screen for scale %1").arg(scale)));
    m_screen = QSize(qFloor(device.width() / scale), qFloor(device.height() / scale) - WindowFrame);
}

void tst_Fit::init()
{
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    QVERIFY(m_db->isValid());
    m_english = std::make_unique<LanguageFolder>(QStringLiteral("English"));
    QVERIFY(m_english->addShipped());
}

void tst_Fit::cleanup()
{
    m_ini.reset();
    m_english.reset();
    m_db.reset();
}

void tst_Fit::addLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "Chinese";
    QTest::newRow("English") << "English";
}

std::unique_ptr<zrReport> tst_Fit::showWindow(const QString &language)
{
    m_ini = std::make_unique<IniFile>("[General]\nlanguage=" + language.toUtf8() + "\n");
    auto window = std::make_unique<zrReport>();
    window->resize(m_screen);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void tst_Fit::windowFitsTheScreen_data()
{
    addLanguageRows();
}

void tst_Fit::windowFitsTheScreen()
{
    QFETCH(QString, language);
    const auto window = showWindow(language);
    QVERIFY(window);
    const QSize needed = window->minimumSizeHint();
    QVERIFY2(needed.width() <= m_screen.width() && needed.height() <= m_screen.height(),
             qPrintable(neededText(*window) + QStringLiteral(" on ") + sizeText(m_screen)));
    QCOMPARE(window->size(), m_screen);
}

void tst_Fit::pageShowsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("page");
    for (const char *language : {"Chinese", "English"}) {
        int index = 0;
        for (const char *page : {"production", "statistics", "logs", "quality"})
            QTest::addRow("%s, %s", language, page) << language << index++;
    }
}

// Each page after a production query of long values: the query's title,
// count and thumbnails are in, as wide as they get.
void tst_Fit::pageShowsWhole()
{
    QFETCH(QString, language);
    QFETCH(int, page);
    QVERIFY(m_db->addRecords(60, FixtureDb::longRecord));
    const auto window = showWindow(language);
    QVERIFY(window);
    const ProductionControls production(*window);
    production.startQuery();
    QTRY_COMPARE_WITH_TIMEOUT(production.view->model()->rowCount(), 50, 20000);

    auto *stack = window->findChild<QStackedWidget *>("stackedWidget");
    window->findChild<QListWidget *>("check_listWidget")->setCurrentRow(page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const FormControls shown(stack->widget(page));
    const FormControls whole(window.get());
    QVERIFY2(whole.clipped().isEmpty(), qPrintable(listed(whole.clipped())));
    QVERIFY2(shown.cut().isEmpty(), qPrintable(listed(shown.cut())));
    QVERIFY2(shown.scrolled().isEmpty(), qPrintable(listed(shown.scrolled())));
}

QTEST_MAIN(tst_Fit)
#include "tst_fit.moc"
