// The production page's whole flow with the keyboard alone, as an operator
// without a mouse walks it through the real window: the query, the page
// steps, the last page, a time to go to, the record image view with its
// steps over a page's edge and Escape, and the export.
#include "app/zrreport.h"
#include "browse/imagepane.h"
#include "browse/productiontablemodel.h"
#include "browse/recordimageview.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/exportedfile.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QTemporaryDir>

namespace {

// Three pages of the default size: 50, 50 and 20 records, one a second from 08:00.
const int RecordCount = 120;
const int PageSize = 50;

class KeyboardWalk
{
public:
    KeyboardWalk()
        : page(window)
    {
        window.show();
    }

    // The window active again after a waiting dialog or the image view took
    // the activation.
    bool activate()
    {
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // A key on the widget that has the keyboard focus, as typing sends it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
    }

    void type(const QString &text)
    {
        for (const QChar letter : text)
            QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
    }

    // Tabs forward until `target` has the focus; false when a whole round of
    // the window's focus chain never reaches it.
    bool tabTo(const QWidget *target)
    {
        for (int press = 0; press < 200 && QApplication::focusWidget() != target; ++press)
            key(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }

    // The page indicator's first number: the page shown.
    int pageShown() const
    {
        static const QRegularExpression number(QStringLiteral("\\d+"));
        return number.match(page.indicator->text()).captured().toInt();
    }

    RecordImageView *imageView() const { return window.findChild<RecordImageView *>(); }

    QString currentTime() const
    {
        return page.cell(page.view->currentIndex().row(), ProductionTableModel::Time);
    }

    zrReport window;
    ProductionControls page;
};

QString timeOf(int index)
{
    return FixtureDb::longRecord(index).time.toString();
}

} // namespace

class tst_KeyboardWalk : public QObject
{
    Q_OBJECT
private slots:
    void walkWithoutMouse();
};

void tst_KeyboardWalk::walkWithoutMouse()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(RecordCount, FixtureDb::longRecord));
    KeyboardWalk walk;
    QVERIFY(walk.activate());

    // The query button, pressed with Enter.
    QVERIFY(walk.tabTo(walk.page.query));
    walk.page.title->clear();
    walk.key(Qt::Key_Return);
    QTRY_VERIFY(walk.page.resultShown());
    QCOMPARE(walk.page.count->text(), QString::number(RecordCount));
    QCOMPARE(walk.pageShown(), 1);
    QVERIFY(walk.activate());

    QVERIFY(walk.tabTo(walk.page.next));
    walk.key(Qt::Key_Return);
    QTRY_COMPARE(walk.pageShown(), 2);
    QTRY_COMPARE(walk.page.cell(0, ProductionTableModel::Time), timeOf(PageSize));

    QVERIFY(walk.tabTo(walk.page.last));
    walk.key(Qt::Key_Space);
    QTRY_COMPARE(walk.pageShown(), 3);
    QTRY_COMPARE(walk.page.view->model()->rowCount(), RecordCount - 2 * PageSize);

    // The time field, its sections typed over from the first, which Tab
    // selects; Enter opens the page holding that time and nothing else.
    const int wanted = PageSize + 5;
    QVERIFY(walk.tabTo(walk.page.goToTime));
    const QDateTime target = QDateTime::fromString(timeOf(wanted), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    walk.type(target.toString(QStringLiteral("yyyyMMddhhmmss")));
    QCOMPARE(walk.page.goToTime->dateTime(), target);
    walk.page.title->clear();
    walk.key(Qt::Key_Return);
    QTRY_COMPARE(walk.pageShown(), 2);
    QTRY_VERIFY(walk.page.column(ProductionTableModel::Time).contains(timeOf(wanted)));
    QVERIFY2(walk.page.title->text().isEmpty(), "Enter in the time field queried again");

    // The image view on the page's first row: Previous opens the last record
    // of the page before, Next the first of this page again.
    QVERIFY(walk.tabTo(walk.page.view));
    walk.key(Qt::Key_Home);
    QCOMPARE(walk.currentTime(), timeOf(PageSize));
    walk.key(Qt::Key_Return);
    QTRY_VERIFY(walk.imageView() && walk.imageView()->isActiveWindow());
    QTRY_VERIFY(walk.imageView()->findChild<ImagePane *>()->hasImage());
    walk.key(Qt::Key_Left);
    QTRY_COMPARE(walk.pageShown(), 1);
    QTRY_COMPARE(walk.currentTime(), timeOf(PageSize - 1));
    walk.key(Qt::Key_Right);
    QTRY_COMPARE(walk.pageShown(), 2);
    QTRY_COMPARE(walk.currentTime(), timeOf(PageSize));
    walk.key(Qt::Key_Escape);
    QTRY_VERIFY(!walk.imageView()->isVisible());
    QVERIFY(walk.activate());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("walk.csv"));
    ModalAnswer answer;
    answer.chooseFile(path).accept();
    walk.key(Qt::Key_E, Qt::ControlModifier);
    QTRY_COMPARE(answer.seen().size(), 2);
    QCOMPARE(answer.seen().first().className, QStringLiteral("QFileDialog"));
    QVERIFY(ExportedFile::bytes(path).contains(QByteArray("总数,") + QByteArray::number(RecordCount)));
}

QTEST_MAIN(tst_KeyboardWalk)
#include "tst_keyboardwalk.moc"
