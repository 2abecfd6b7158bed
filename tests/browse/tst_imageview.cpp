// The record image view and the picture box through the real window: the
// view opens on the current row, steps through the table's order across
// pages, zooms, pans and closes; the box follows the current row, and a new
// result opens at its first row, never with a picture of the one before.
#include "browse/imagepane.h"
#include "browse/recordimageview.h"
#include "browse/recordpicture.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/imagebomb.h"

#include <QtTest>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace {

using Record = FixtureDb::Record;

QString todayAt(int secondsAfterEight)
{
    return QDateTime(QDate::currentDate(), QTime(8, 0).addSecs(secondsAfterEight))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Record i's picture is 100 pixels high and 100 + 20 i wide: each row's
// picture shows at a size of its own in the box.
QSize pictureSizeOf(int i)
{
    return QSize(100 + 20 * i, 100);
}

// Fitted in 150 x 150, its height rounded.
QSize boxSizeOf(int i)
{
    return QSize(150, qRound(150.0 * 100 / pictureSizeOf(i).width()));
}

Record recordAt(int i, const QString &model = QStringLiteral("A"))
{
    Record record;
    record.time = todayAt(i);
    record.model = model;
    record.pic = FixtureDb::image(pictureSizeOf(i));
    return record;
}

// A picture whose left half is red and right half blue.
QByteArray halvesImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The threads the image view's pictures were decoded on, from the pictures'
// log category.
QMutex decodeThreadsMutex;
QList<QThread *> decodeThreads;
QtMessageHandler previousHandler = nullptr;

void recordDecodeThread(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "rimscan.pictures") == 0) {
        QMutexLocker lock(&decodeThreadsMutex);
        decodeThreads << QThread::currentThread();
        return;
    }
    previousHandler(type, context, text);
}

// The window with its production page, shown and active.
struct Window
{
    zrReport window;
    ProductionControls page{window};

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }
    // Runs the query; the window is active again once its waiting dialog has gone.
    bool query()
    {
        if (!page.runQuery())
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    RecordImageView *view() const { return window.findChild<RecordImageView *>(); }
    ImagePane *pane() const { return view()->findChild<ImagePane *>(); }
    QString caption() const { return view() ? view()->windowTitle() : QString(); }
    int currentRow() const { return page.view->currentIndex().row(); }
    bool isMarked(int row) const
    {
        return page.view->selectionModel()->isRowSelected(row, QModelIndex());
    }
    QPoint centreOf(int row) const
    {
        return page.view->visualRect(page.view->model()->index(row, 0)).center();
    }
    void doubleClick(int row) const
    {
        // A double-click reaches a widget as a press and release, then the double-click.
        QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centreOf(row));
        QTest::mouseDClick(page.view->viewport(), Qt::LeftButton, {}, centreOf(row));
    }
    // Focuses the table on `row` and presses `key` there.
    void pressOnRow(int row, Qt::Key key) const
    {
        QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centreOf(row));
        page.view->setFocus();
        QTest::keyClick(page.view, key);
    }
    bool opensAt(int row, const QString &time) const
    {
        return QTest::qWaitFor([&] {
            return view() && view()->isVisible() && caption().startsWith(time)
                && currentRow() == row && isMarked(row) && pane()->hasImage();
        });
    }
};

} // namespace

class tst_ImageView : public QObject
{
    Q_OBJECT
private slots:
    void opens_data();
    void opens();
    void stepsAcrossPages_data();
    void stepsAcrossPages();
    void zoomAndPan();
    void unreadablePictures_data();
    void unreadablePictures();
    void largePictureDecodedOffTheGuiThread();
    void decodedToCoverThePane_data();
    void decodedToCoverThePane();
    void boxFollowsArrowKeys();
    void newResultOpensAtFirstRow_data();
    void newResultOpensAtFirstRow();
};

void tst_ImageView::opens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("keypad Enter") << "keypad Enter";
    QTest::newRow("Space") << "Space";
}

// The view opens on the row, fitted, with the record's time, model and
// measures in its caption, on most of the screen; Escape closes it.
void tst_ImageView::opens()
{
    QFETCH(QString, how);
    FixtureDb db(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 3; ++i)
        db.addRecord(recordAt(i, QStringLiteral("M%1").arg(i)));

    Window w;
    QVERIFY(w.show());
    QVERIFY(w.query());
    if (how == QLatin1String("double-click"))
        w.doubleClick(1);
    else if (how == QLatin1String("Enter"))
        w.pressOnRow(1, Qt::Key_Return);
    else if (how == QLatin1String("keypad Enter"))
        w.pressOnRow(1, Qt::Key_Enter);
    else
        w.pressOnRow(1, Qt::Key_Space);
    QVERIFY(w.opensAt(1, todayAt(1)));
    QCOMPARE(w.caption(), QStringLiteral("%1  型号 M1  相似度 95.000%  直径 432.000 mm  "
                                         "厚度 215.000 mm  用时 1.250 s")
                              .arg(todayAt(1)));
    QVERIFY(w.pane()->isFitted());
    const QSize free = w.view()->screen()->availableGeometry().size();
    QVERIFY(w.view()->width() >= 0.6 * free.width());
    QVERIFY(w.view()->height() >= 0.6 * free.height());
    const QSize picture = pictureSizeOf(1);
    QCOMPARE(qRound(w.pane()->zoom() * 1000),
             qRound(1000 * qMin(double(w.pane()->width()) / picture.width(),
                                double(w.pane()->height()) / picture.height())));

    QVERIFY(QTest::qWaitForWindowActive(w.view()));
    QTest::keyClick(w.view(), Qt::Key_Escape);
    QTRY_VERIFY(!w.view()->isVisible());
}

void tst_ImageView::stepsAcrossPages_data()
{
    // Each step: "N" (Next) or "P" (Previous), then the record shown, its
    // row on its page and the page indicator.
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("steps");

    const QString walk = QStringLiteral("N 1 1 1; N 2 0 2; P 1 1 1; P 0 0 1; P 0 0 1; "
                                        "N 1 1 1; N 2 0 2; N 3 1 2; N 4 0 3; N 4 0 3; P 3 1 2");
    QTest::newRow("Right and Left") << "Right Left" << walk;
    QTest::newRow("Down and Up") << "Down Up" << walk;
    QTest::newRow("buttons") << "buttons" << walk;
}

// Next on a page's last row shows the next page's first record, Previous on
// a page's first row the page before's last; nothing goes past either end.
void tst_ImageView::stepsAcrossPages()
{
    QFETCH(QString, by);
    QFETCH(QString, steps);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(5, [](int i) { return recordAt(i); }));

    Window w;
    QVERIFY(w.show());
    w.page.pageSize->setText(QStringLiteral("2"));
    QVERIFY(w.query());
    w.pressOnRow(0, Qt::Key_Return);
    QVERIFY(w.opensAt(0, todayAt(0)));
    QVERIFY(QTest::qWaitForWindowActive(w.view()));
    auto *previous = w.view()->findChild<QPushButton *>(QStringLiteral("recordImagePrevious"));
    auto *next = w.view()->findChild<QPushButton *>(QStringLiteral("recordImageNext"));
    QVERIFY(!previous->isEnabled());
    const QVector<Qt::Key> keys = by.startsWith(QLatin1String("Right"))
                                      ? QVector<Qt::Key>{Qt::Key_Right, Qt::Key_Left}
                                      : QVector<Qt::Key>{Qt::Key_Down, Qt::Key_Up};

    for (const QString &step : steps.split(QLatin1Char(';'))) {
        const QStringList fields = step.simplified().split(QLatin1Char(' '));
        const bool forward = fields.at(0) == QLatin1String("N");
        if (by == QLatin1String("buttons"))
            (forward ? next : previous)->click();
        else
            QTest::keyClick(w.view(), keys.at(forward ? 0 : 1));
        const int record = fields.at(1).toInt();
        QVERIFY2(w.opensAt(fields.at(2).toInt(), todayAt(record)), qPrintable(step));
        QCOMPARE(w.page.indicator->text(), QStringLiteral("第%1页 共3页").arg(fields.at(3)));
        // The box beside the table shows the same record.
        QTRY_COMPARE(w.page.pictureSize(), boxSizeOf(record));
        QCOMPARE(previous->isEnabled(), record > 0);
        QCOMPARE(next->isEnabled(), record < 4);
    }
}

// The keys and the wheel zoom, 1 shows one stored pixel a pixel, 0 fits
// again, and a drag moves the picture.
void tst_ImageView::zoomAndPan()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    Record record = recordAt(0);
    record.pic = halvesImage(QSize(3000, 1000));
    db.addRecord(record);

    Window w;
    QVERIFY(w.show());
    QVERIFY(w.query());
    w.pressOnRow(0, Qt::Key_Return);
    QVERIFY(w.opensAt(0, todayAt(0)));
    QVERIFY(QTest::qWaitForWindowActive(w.view()));
    ImagePane *pane = w.pane();
    const double fit = pane->zoom();
    QVERIFY(fit < 1);

    QTest::keyClick(w.view(), Qt::Key_Plus);
    QVERIFY(pane->zoom() > fit);
    QVERIFY(!pane->isFitted());
    QTest::keyClick(w.view(), Qt::Key_Minus);
    QCOMPARE(pane->zoom(), fit);
    QTest::keyClick(w.view(), Qt::Key_Minus);   // no smaller than fitted
    QCOMPARE(pane->zoom(), fit);
    QTest::keyClick(w.view(), Qt::Key_1);
    QCOMPARE(pane->zoom(), 1.0);
    auto *status = w.view()->findChild<QLabel *>(QStringLiteral("recordImageStatus"));
    QCOMPARE(status->text(), QStringLiteral("3000 × 1000 像素  缩放 100%"));
    QTest::keyClick(w.view(), Qt::Key_0);
    QVERIFY(pane->isFitted());
    QCOMPARE(pane->zoom(), fit);

    const QPoint centre = pane->rect().center();
    QWheelEvent wheel(centre, pane->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane, &wheel);
    QCOMPARE(qRound(pane->zoom() / fit * 100), 125);

    // At 1:1 the middle of the picture, where red meets blue, is in the
    // middle of the pane; dragged to the right, red is right of the middle.
    QTest::keyClick(w.view(), Qt::Key_1);
    const QPoint rightOfCentre = centre + QPoint(10, 0);
    const auto colourThere = [pane, rightOfCentre] {
        return pane->grab().toImage().pixelColor(rightOfCentre);
    };
    QCOMPARE(colourThere(), QColor(Qt::blue));
    QTest::mousePress(pane, Qt::LeftButton, {}, centre);
    // QTest moves the cursor, which moves nothing on an offscreen screen.
    QMouseEvent drag(QEvent::MouseMove, centre + QPoint(100, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane, &drag);
    QTest::mouseRelease(pane, Qt::LeftButton, {}, centre + QPoint(100, 0));
    QCOMPARE(colourThere(), QColor(Qt::red));
}

void tst_ImageView::unreadablePictures_data()
{
    QTest::addColumn<QVariant>("pic");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << QVariant() << "该记录没有图片";
    QTest::newRow("not an image") << QVariant(QByteArray("not an image")) << "图片无法读取";
    QTest::newRow("truncated JPEG") << QVariant(FixtureDb::image(QSize(640, 480)).left(20))
                                    << "图片无法读取";
    QTest::newRow("too large to decode") << QVariant(ImageBomb::png(QSize(10000, 10000)))
                                         << "图片太大（10000 × 10000 像素），无法显示";
    QTest::newRow("JPEG too large even scaled down")
        << QVariant(ImageBomb::jpeg(QSize(65000, 65000))) << "图片太大（65000 × 65000 像素），无法显示";
}

// A picture that cannot be shown says why in the view.
void tst_ImageView::unreadablePictures()
{
    QFETCH(QVariant, pic);
    QFETCH(QString, text);
    FixtureDb db(QCoreApplication::applicationDirPath());
    Record record = recordAt(0);
    record.pic = pic;
    db.addRecord(record);

    Window w;
    QVERIFY(w.show());
    QVERIFY(w.query());
    w.pressOnRow(0, Qt::Key_Return);
    QTRY_VERIFY(w.view() && w.view()->isVisible());
    QTRY_COMPARE(w.pane()->text(), text);
    QVERIFY(!w.pane()->hasImage());
}

// A picture over the view's pixels is decoded scaled down, on a thread that
// is not the GUI thread; its stored size is told.
void tst_ImageView::largePictureDecodedOffTheGuiThread()
{
    const QSize stored(6000, 3000);
    FixtureDb db(QCoreApplication::applicationDirPath());
    Record record = recordAt(0);
    record.pic = FixtureDb::image(stored);
    db.addRecord(record);

    Window w;
    QVERIFY(w.show());
    QVERIFY(w.query());
    QLoggingCategory::setFilterRules(QStringLiteral("rimscan.pictures.debug=true"));
    previousHandler = qInstallMessageHandler(recordDecodeThread);
    w.pressOnRow(0, Qt::Key_Return);
    const bool opened = w.opensAt(0, todayAt(0));
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(opened);

    QMutexLocker lock(&decodeThreadsMutex);
    QCOMPARE(decodeThreads.size(), 1);
    QVERIFY(decodeThreads.first() != QThread::currentThread());
    auto *status = w.view()->findChild<QLabel *>(QStringLiteral("recordImageStatus"));
    QVERIFY2(status->text().startsWith(QStringLiteral("6000 × 3000 像素")), qPrintable(status->text()));
    // Shown at the stored picture's scale, though decoded smaller.
    QTest::keyClick(w.view(), Qt::Key_1);
    QCOMPARE(w.pane()->zoom(), 1.0);
    QVERIFY(qint64(stored.width()) * stored.height() > RecordPicture::MaxPixels);
}

void tst_ImageView::decodedToCoverThePane_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("pane");
    QTest::addColumn<QSize>("decoded");

    QTest::newRow("an eighth") << QByteArray("JPG") << QSize(1600, 1200) << QSize(150, 150) << QSize(200, 150);
    QTest::newRow("a quarter") << QByteArray("JPG") << QSize(1600, 1200) << QSize(300, 300) << QSize(400, 300);
    QTest::newRow("a half, pane as wide") << QByteArray("JPG") << QSize(1600, 1200) << QSize(800, 2000) << QSize(800, 600);
    QTest::newRow("whole") << QByteArray("JPG") << QSize(1600, 1200) << QSize(900, 900) << QSize(1600, 1200);
    QTest::newRow("sides rounded down") << QByteArray("JPG") << QSize(1605, 1203) << QSize(150, 150) << QSize(200, 150);
    QTest::newRow("no pane") << QByteArray("JPG") << QSize(1600, 1200) << QSize() << QSize(1600, 1200);
    QTest::newRow("PNG decodes whole") << QByteArray("PNG") << QSize(1600, 1200) << QSize(150, 150) << QSize(1600, 1200);
}

// A JPEG is decoded at the smallest exact eighth, quarter or half that still
// covers the picture fitted into the pane; the zoom keeps to the stored size.
void tst_ImageView::decodedToCoverThePane()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, stored);
    QFETCH(QSize, pane);
    QFETCH(QSize, decoded);

    const QByteArray bytes = FixtureDb::image(stored, Qt::darkCyan, format.constData());
    const RecordPicture picture = RecordPicture::decode(bytes, pane);
    QCOMPARE(picture.state(), RecordPicture::State::Shown);
    QCOMPARE(picture.image().size(), decoded);
    QCOMPARE(picture.fullSize(), stored);
}

// The arrow keys in the table move the current row, which is marked, and
// the box shows its picture.
void tst_ImageView::boxFollowsArrowKeys()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(4, [](int i) { return recordAt(i); }));

    Window w;
    QVERIFY(w.show());
    QVERIFY(w.query());
    QCOMPARE(w.currentRow(), 0);
    QVERIFY(w.isMarked(0));
    QCOMPARE(w.page.pictureSize(), boxSizeOf(0));
    w.page.view->setFocus();
    for (const auto &[key, row] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3},
                                   {Qt::Key_Up, 2}, {Qt::Key_PageUp, 0}}) {
        QTest::keyClick(w.page.view, key);
        QCOMPARE(w.currentRow(), row);
        QVERIFY(w.isMarked(row));
        QTRY_COMPARE(w.page.pictureSize(), boxSizeOf(row));
    }
}

void tst_ImageView::newResultOpensAtFirstRow_data()
{
    // The second query's model; the records of model "B" are 10 to 11.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QSize>("box");

    QTest::newRow("a first row with a picture") << "B" << boxSizeOf(10);
    QTest::newRow("a first row without") << "C" << QSize(0, 0);
    QTest::newRow("no rows") << "none" << QSize(0, 0);
}

// After a query the first row is current and marked and the box shows its
// picture, whatever row and picture the result before had.
void tst_ImageView::newResultOpensAtFirstRow()
{
    QFETCH(QString, model);
    QFETCH(QSize, box);
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(3, [](int i) { return recordAt(i); }));
    db.addRecord(recordAt(10, QStringLiteral("B")));
    db.addRecord(recordAt(11, QStringLiteral("B")));
    Record without = recordAt(12, QStringLiteral("C"));
    without.pic = QVariant();
    db.addRecord(without);

    Window w;
    QVERIFY(w.show());
    QVERIFY(w.query());
    QTest::mouseClick(w.page.view->viewport(), Qt::LeftButton, {}, w.centreOf(2));
    QTRY_COMPARE(w.page.pictureSize(), boxSizeOf(2));
    w.page.model->setCurrentText(model);
    QVERIFY(w.query());

    const bool rows = model != QLatin1String("none");
    QCOMPARE(w.currentRow(), rows ? 0 : -1);
    QCOMPARE(w.isMarked(0), rows);
    QCOMPARE(w.page.pictureSize(), box);
}

QTEST_MAIN(tst_ImageView)
#include "tst_imageview.moc"
