// The column chooser of the header's right-click menu: a column hidden there
// stays hidden in the next window, read from the settings file, and the last
// column shown cannot be hidden.
#include "app/zrreport.h"
#include "browse/columnchooser.h"
#include "browse/productiontablemodel.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"

#include <QtTest>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

// Opens the header's menu and hands it to `use` while it is shown.
void withHeaderMenu(QTableView *view, const std::function<void(QMenu *)> &use)
{
    QTimer::singleShot(0, [use] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        use(menu);
        menu->close();
    });
    emit view->horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
}

QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The table's shown columns fit its width: no scrolling sideways.
bool columnsFit(const QTableView *view)
{
    return view->horizontalHeader()->length() <= view->viewport()->width()
        && !view->horizontalScrollBar()->isVisible();
}

// The point size of the table's cells.
int pointsOf(const QTableView *view)
{
    return qobject_cast<const ProductionTableModel *>(view->model())->font().pointSize();
}

} // namespace

class tst_ColumnChooser : public QObject
{
    Q_OBJECT
private slots:
    void hiddenColumnIsRemembered();
    void lastColumnStaysShown_data();
    void lastColumnStaysShown();
    void columnsFitTheTable();
};

void tst_ColumnChooser::hiddenColumnIsRemembered()
{
    const IniFile ini("[General]\n");
    FixtureDb db(QCoreApplication::applicationDirPath());
    {
        zrReport window;
        ProductionControls page(window);
        QVERIFY(!page.view->isColumnHidden(ProductionTableModel::Channel));
        withHeaderMenu(page.view, [](QMenu *menu) {
            QAction *channel = actionNamed(menu, QStringLiteral("通道"));
            QVERIFY(channel && channel->isChecked());
            QVERIFY(!actionNamed(menu, QStringLiteral("uid")));
            channel->trigger();
        });
        QVERIFY(page.view->isColumnHidden(ProductionTableModel::Channel));
    }
    zrReport window;
    ProductionControls page(window);
    QVERIFY(page.view->isColumnHidden(ProductionTableModel::Channel));
    QVERIFY(!page.view->isColumnHidden(ProductionTableModel::Model));
    withHeaderMenu(page.view, [](QMenu *menu) {
        QAction *channel = actionNamed(menu, QStringLiteral("通道"));
        QVERIFY(channel && !channel->isChecked());
        channel->trigger();
    });
    QVERIFY(!page.view->isColumnHidden(ProductionTableModel::Channel));
}

void tst_ColumnChooser::lastColumnStaysShown_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("hideInMenu");   // empty: none
    QTest::addColumn<int>("shown");

    QTest::newRow("hidden in the menu") << QByteArray() << "B" << 0;
    QTest::newRow("file hides both") << QByteArray("[hiddenColumns]\ntable=a, b\n") << "" << 0;
    QTest::newRow("file hides the first") << QByteArray("[hiddenColumns]\ntable=a\n") << "" << 1;
}

// The menu keeps the last column shown; a file that hides every column
// leaves the first one shown.
void tst_ColumnChooser::lastColumnStaysShown()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, hideInMenu);
    QFETCH(int, shown);
    const IniFile ini("[General]\n" + settings);
    QStandardItemModel model(1, 2);
    const QStringList titles{QStringLiteral("A"), QStringLiteral("B")};
    model.setHorizontalHeaderLabels(titles);
    QTableView view;
    view.setModel(&model);
    ColumnChooser chooser(&view, QStringLiteral("table"),
                          {{0, QStringLiteral("a")}, {1, QStringLiteral("b")}}, nullptr);
    if (!hideInMenu.isEmpty())
        withHeaderMenu(&view, [&](QMenu *menu) { actionNamed(menu, hideInMenu)->trigger(); });
    QVERIFY(!view.isColumnHidden(shown));
    QVERIFY(view.isColumnHidden(1 - shown));
    withHeaderMenu(&view, [&](QMenu *menu) {
        QAction *last = actionNamed(menu, titles.at(shown));
        QVERIFY(last && last->isChecked());
        QVERIFY(!last->isEnabled());
        QVERIFY(actionNamed(menu, titles.at(1 - shown))->isEnabled());
    });
}

// The columns fit the table as the window is resized, and again when a
// column is hidden: the room it leaves goes to the others.
void tst_ColumnChooser::columnsFitTheTable()
{
    const IniFile ini("[General]\n");
    FixtureDb db(QCoreApplication::applicationDirPath());
    zrReport window;
    ProductionControls page(window);
    window.resize(1400, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(columnsFit(page.view));
    const int wideTime = page.view->columnWidth(ProductionTableModel::Time);

    window.resize(860, 500);
    QTRY_VERIFY(columnsFit(page.view));
    const int narrowModel = page.view->columnWidth(ProductionTableModel::Model);
    const int narrowPoints = pointsOf(page.view);
    QVERIFY(page.view->columnWidth(ProductionTableModel::Time) <= wideTime);

    withHeaderMenu(page.view, [](QMenu *menu) { actionNamed(menu, QStringLiteral("通道"))->trigger(); });
    QVERIFY(columnsFit(page.view));
    QVERIFY(page.view->columnWidth(ProductionTableModel::Model) > narrowModel
            || pointsOf(page.view) > narrowPoints);
    withHeaderMenu(page.view, [](QMenu *menu) { actionNamed(menu, QStringLiteral("通道"))->trigger(); });
    QVERIFY(columnsFit(page.view));
    QCOMPARE(page.view->columnWidth(ProductionTableModel::Model), narrowModel);
    QCOMPARE(pointsOf(page.view), narrowPoints);
}

QTEST_MAIN(tst_ColumnChooser)
#include "tst_columnchooser.moc"
