// The production page through the real window: a query fills the table and
// its labels, the pages step aligned, a double-click shows the record's
// picture, late results are dropped and paging keeps to the filter of the
// query shown.
#include "app/waitingdialog.h"
#include "browse/productiontablemodel.h"
#include "tests/browse/jobwatcher.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/imagebomb.h"

#include <QtTest>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <limits>

namespace {

using Record = FixtureDb::Record;

// Today's date is used because the page's period starts out as the whole of today, so these
// records are found without setting any bounds. A negative number gives a time before eight: -100
// is 07:58:20.
QString todayAt(int secondsAfterEight)
{
    return QDateTime(QDate::currentDate(), QTime(8, 0).addSecs(secondsAfterEight))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Record i of a day, one second apart, so natural order and time order agree.
Record recordAt(int i, const QString &model = QStringLiteral("A"))
{
    // Fields not set here keep the fixture's defaults, which queryShowsPage reads back as 95.000%,
    // 1.250, 432.000 and 215.000.
    Record record;
    record.time = todayAt(i);
    record.model = model;
    return record;
}

// Both ends are included and count from 0, so the first page of ten is `timesOf(0, 9)`.
QStringList timesOf(int first, int last)
{
    QStringList times;
    for (int i = first; i <= last; ++i)
        times << todayAt(i);
    return times;
}

QStringList repeated(const QString &text, int times)
{
    QStringList texts;
    for (int i = 0; i < times; ++i)
        texts << text;
    return texts;
}

QString pageText(int page, int pages)
{
    return QStringLiteral("第%1页 共%2页").arg(page).arg(pages);
}

// Records the titles and the visibility changes of the window's waiting dialog.
class WaitingRecorder : public QObject
{
public:
    explicit WaitingRecorder(WaitingDialog *dialog)
    {
        // The event filter sees the dialog shown and hidden, and the signal reports its titles.
        // Both write to the same list, so the order between a title and the dialog's appearance
        // can be checked too.
        dialog->installEventFilter(this);
        connect(dialog, &QWidget::windowTitleChanged, this,
                [this](const QString &title) { events << title; });
    }
    QStringList events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            events << QStringLiteral("<shown>");
        else if (event->type() == QEvent::Hide)
            events << QStringLiteral("<hidden>");
        // False lets the event go on to the dialog, which would otherwise not act on it.
        return false;
    }
};

WaitingDialog *waitingDialog()
{
    // The dialog is looked for among the application's top-level widgets by its type. It exists
    // only once the main window has been built, and the result is null before that.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<WaitingDialog *>(widget))
            return dialog;
    }
    return nullptr;
}

// An image whose stored bytes carry `padding` bytes of trailer: decoders stop
// at the end of the picture, but the database has to hand over every byte.
QByteArray heavyImage(const QSize &size, int padding)
{
    return FixtureDb::image(size) + QByteArray(padding, 'x');
}

// The point is in the viewport's coordinates, so clicks have to be sent to `viewport()` and not to
// the view. The row must exist and be scrolled into sight.
QPoint centreOf(const ProductionControls &page, int row, int column)
{
    return page.view->visualRect(page.view->model()->index(row, column)).center();
}

void click(const ProductionControls &page, int row, int column)
{
    QTest::mouseClick(page.view->viewport(), Qt::LeftButton, {}, centreOf(page, row, column));
}

void doubleClick(const ProductionControls &page, int row, int column)
{
    // A double-click reaches a widget as a press and release, then the double-click.
    click(page, row, column);
    QTest::mouseDClick(page.view->viewport(), Qt::LeftButton, {}, centreOf(page, row, column));
}

// A query whose first row has a picture, so the label starts at 150 x 150 and
// any lookup result shows as a change.
bool showRecords(zrReport &window, const ProductionControls &page)
{
    // The window has to be on screen before rows can be clicked at their positions. The final size
    // check holds only if the first row's picture is square, as that of `firstWithPicture()` is:
    // 100 x 100 scaled up to 150 x 150.
    window.show();
    return QTest::qWaitForWindowExposed(&window) && page.runQuery()
        && page.pictureSize() == QSize(150, 150);
}

Record firstWithPicture()
{
    // At 07:58:20 it sorts before `recordAt(0)` even when it is added last, so it takes row 0 and
    // the record under test moves to row 1. Its white picture is easy to tell from the red ones.
    Record first = recordAt(-100);
    first.pic = FixtureDb::image(QSize(100, 100), Qt::white);
    return first;
}

// A JPEG of noise, which does not compress: over 20 MB for 3800 x 2850.
QByteArray noiseJpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same file size, on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

} // namespace

// Each test writes its records into a database in the application's directory, builds the real
// window on it and works through `ProductionControls`. The database comes first because the
// window's query reads what is there.
class tst_ProductionPage : public QObject
{
    Q_OBJECT
private slots:
    void queryShowsPage();
    void numberFormats_data();
    void numberFormats();
    void firstRowPicture_data();
    void firstRowPicture();
    void emptyQuery();
    void waitingDialogTitles();
    void paging_data();
    void paging();
    void emptyPageSize();
    void modelFilter_data();
    void modelFilter();
    void pagingKeepsQueryFilter();
    void staleResultsDropped_data();
    void staleResultsDropped();
    void pictureOnDoubleClick_data();
    void pictureOnDoubleClick();
    void missingPicture_data();
    void missingPicture();
    void largePicture();
    void picturesKeepTheirShape();
    void rowNumbersCountOnAcrossPages();
    void stalePictureDropped();
};

void tst_ProductionPage::queryShowsPage()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QList<qint64> uids;
    for (int i = 0; i < 3; ++i) {
        Record record = recordAt(i, QStringLiteral("M%1").arg(i));
        // The record in the middle gets no picture, so the thumbnails show that each row takes its
        // own and not its neighbour's.
        if (i != 1)
            record.pic = FixtureDb::image(QSize(80, 60));
        uids << db.addRecord(record);
    }
    db.addRecord(recordAt(3600));   // on the second page, with the day's last second
    // Noon of yesterday lies outside the page's period; it would make the count 7 instead of 6 if
    // the query let it in.
    Record outside = recordAt(0);
    outside.time = QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0))
                       .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    db.addRecord(outside);
    // The whole day holds the records on its bounds; its first second comes first.
    QStringList boundTimes;
    // The query must include both ends of its period, so one record is placed on the day's first
    // second and one on its last.
    for (const QTime &bound : {QTime(0, 0), QTime(23, 59, 59)}) {
        Record onBound = recordAt(0, QStringLiteral("on a bound"));
        onBound.time = QDateTime(QDate::currentDate(), bound)
                           .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        boundTimes << onBound.time.toString();
        db.addRecord(onBound);
    }

    zrReport window;
    ProductionControls page(window);
    // Six records lie within the day. The first page takes midnight and the three from eight
    // o'clock, and the second is left with 09:00:00 and 23:59:59.
    page.pageSize->setText(QStringLiteral("4"));
    QVERIFY(page.runQuery());

    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The title and the count label give the whole result, 6 records, while the label checked
    // further down counts only the 4 rows on the page.
    QCOMPARE(page.title->text(), QStringLiteral("起始时间:%1 00:00:00 到 结束时间:%1 23:59:59 的历史记录 共6条")
                                     .arg(day));
    QCOMPARE(page.title->font().pixelSize(), 14);
    QVERIFY(page.title->font().bold());
    QCOMPARE(page.count->text(), QStringLiteral("6"));
    QCOMPARE(page.indicator->text(), pageText(1, 2));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示4条记录"));   // the rows on the page

    QAbstractItemModel *model = page.view->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"日期时间", "匹配型号", "相似度", "消耗时间s", "直径mm",
                                   "厚度mm", "缩略图", "uid", "通道"}));
    // Column 7 holds the record's uid. It is not shown, but its cells can still be read from the
    // model, as the loop below does.
    QVERIFY(page.view->isColumnHidden(7));
    QCOMPARE(page.cell(0, ProductionTableModel::Channel), QStringLiteral("1"));
    for (int column = 0; column < 7; ++column)
        QVERIFY(!page.view->isColumnHidden(column));
    QCOMPARE(page.view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(page.view->selectionBehavior(), QAbstractItemView::SelectRows);

    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(page.cell(0, 0), boundTimes.first());
    QCOMPARE(page.cell(0, 1), QStringLiteral("on a bound"));
    for (int i = 0; i < 3; ++i) {
        // The midnight record takes row 0, so record i stands one row further down.
        const int row = i + 1;
        QCOMPARE(page.cell(row, 0), todayAt(i));
        QCOMPARE(page.cell(row, 1), QStringLiteral("M%1").arg(i));
        QCOMPARE(page.cell(row, 2), QStringLiteral("95.000%"));
        QCOMPARE(page.cell(row, 3), QStringLiteral("1.250"));
        QCOMPARE(page.cell(row, 4), QStringLiteral("432.000"));
        QCOMPARE(page.cell(row, 5), QStringLiteral("215.000"));
        QCOMPARE(page.cell(row, 6), QString());
        QCOMPARE(page.cell(row, 7), QString::number(uids.at(i)));
        const QIcon icon = model->index(row, 6).data(Qt::DecorationRole).value<QIcon>();
        // Only record 1 was stored without a picture, so only its thumbnail may be missing.
        QCOMPARE(icon.isNull(), i == 1);
        if (!icon.isNull())
            QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(50, 50)});
    }
    // The page opens at its first row, which has no picture.
    QCOMPARE(page.view->currentIndex().row(), 0);
    QVERIFY(page.picture->pixmap(Qt::ReturnByValue).isNull());
}

void tst_ProductionPage::numberFormats_data()
{
    QTest::addColumn<QVariant>("correlate");
    QTest::addColumn<QVariant>("measure");
    QTest::addColumn<QString>("correlateText");
    QTest::addColumn<QString>("measureText");

    // The correlation is stored as a fraction and shown as a percentage with three decimals:
    // 0.98765 becomes 98.765%. The other measures are rounded to three decimals: 1.23456 becomes
    // 1.235.
    QTest::newRow("fractions") << QVariant(0.98765) << QVariant(1.23456) << "98.765%" << "1.235";
    QTest::newRow("integers") << QVariant(1) << QVariant(432) << "100.000%" << "432.000";
    QTest::newRow("negative") << QVariant(-0.5) << QVariant(-2) << "-50.000%" << "-2.000";
    QTest::newRow("NULL") << QVariant() << QVariant() << "0.000%" << "0.000";
    // A text that is not a number as a whole counts as zero: "12x" gives 0.000 and not 12.000.
    QTest::newRow("text") << QVariant("abc") << QVariant("12x") << "0.000%" << "0.000";
    QTest::newRow("SQL text") << QVariant("1); drop table wftable; --") << QVariant("'")
                              << "0.000%" << "0.000";
    // An infinite value is shown as zero as well, and the finite one beside it keeps its own
    // 7.500.
    QTest::newRow("infinite correlation")
        << QVariant(std::numeric_limits<double>::infinity()) << QVariant(7.5) << "0.000%"
        << "7.500";
    // Text that does read as a number is converted like a number.
    QTest::newRow("numeric text") << QVariant("0.5") << QVariant("3.25") << "50.000%" << "3.250";
}

void tst_ProductionPage::numberFormats()
{
    QFETCH(QVariant, correlate);
    QFETCH(QVariant, measure);
    QFETCH(QString, correlateText);
    QFETCH(QString, measureText);

    FixtureDb db(QCoreApplication::applicationDirPath());
    Record record = recordAt(0);
    record.correlate = correlate;
    // One value goes into three fields, so columns 3, 4 and 5 must all show the same text.
    record.detecttime = measure;
    record.diameter = measure;
    record.hight = measure;
    // Bytes that are not a picture must cost the row its thumbnail only; its numbers are still
    // expected.
    record.pic = QByteArray("not an image");
    const qint64 uid = db.addRecord(record);
    // An ordinary record follows, to show that odd values in one row leave the next row as it was.
    db.addRecord(recordAt(1));

    zrReport window;
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    QCOMPARE(page.view->model()->rowCount(), 2);
    QCOMPARE(page.cell(0, 0), todayAt(0));
    QCOMPARE(page.cell(0, 2), correlateText);
    QCOMPARE(page.cell(0, 3), measureText);
    QCOMPARE(page.cell(0, 4), measureText);
    QCOMPARE(page.cell(0, 5), measureText);
    QCOMPARE(page.cell(0, 7), QString::number(uid));
    QVERIFY(page.view->model()->index(0, 6).data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(page.cell(1, 2), QStringLiteral("95.000%"));
}

void tst_ProductionPage::firstRowPicture_data()
{
    QTest::addColumn<QVariant>("firstPicture");
    QTest::addColumn<QSize>("shown");

    // Pictures are fitted into 150 x 150 with their proportions kept and the other side rounded:
    // 480 * 150 / 640 = 112.5 becomes 113, and 30 * 150 / 200 = 22.5 becomes 23.
    QTest::newRow("JPEG") << QVariant(FixtureDb::image(QSize(640, 480))) << QSize(150, 113);
    QTest::newRow("PNG, narrow") << QVariant(FixtureDb::image(QSize(30, 200), Qt::red, "PNG"))
                                 << QSize(23, 150);
    QTest::newRow("NULL") << QVariant() << QSize(0, 0);
    QTest::newRow("empty") << QVariant(QByteArray("")) << QSize(0, 0);
    QTest::newRow("undecodable") << QVariant(QByteArray(5000, '\xff')) << QSize(0, 0);
    // The first 20 bytes of a real JPEG: they start like one but hold no complete picture, so the
    // label stays empty.
    QTest::newRow("truncated JPEG") << QVariant(FixtureDb::image(QSize(640, 480)).left(20))
                                    << QSize(0, 0);
    // Too large to decode: the placeholder fills the box.
    QTest::newRow("dimension bomb") << QVariant(ImageBomb::png(QSize(10000, 10000)))
                                    << QSize(150, 150);
}

// The picture label opens with the first row's picture, or empty when that
// row has none, whatever the rows after it have.
void tst_ProductionPage::firstRowPicture()
{
    QFETCH(QVariant, firstPicture);
    QFETCH(QSize, shown);

    FixtureDb db(QCoreApplication::applicationDirPath());
    Record first = recordAt(0);
    first.pic = firstPicture;
    db.addRecord(first);
    Record last = recordAt(1);
    // The second row can always be shown. If the label skipped a first row without a picture and
    // took the next, it would be 150 x 150 and the comparison would fail.
    last.pic = FixtureDb::image(QSize(100, 100));
    db.addRecord(last);

    zrReport window;
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    QCOMPARE(page.view->model()->rowCount(), 2);
    const QPixmap picture = page.picture->pixmap(Qt::ReturnByValue);
    QCOMPARE(picture.size(), shown);
    QCOMPARE(picture.isNull(), shown.isEmpty());
    const QIcon icon = page.view->model()->index(0, 6).data(Qt::DecorationRole).value<QIcon>();
    // The thumbnail goes with the label: where one has nothing to show, the other has nothing
    // either.
    QCOMPARE(icon.isNull(), shown.isEmpty());
}

void tst_ProductionPage::emptyQuery()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // The only record is of model B, so the filter A finds nothing although the database is not
    // empty.
    db.addRecord(recordAt(0, QStringLiteral("B")));

    zrReport window;
    ProductionControls page(window);
    page.model->setCurrentText(QStringLiteral("A"));
    QVERIFY(page.runQuery());
    QCOMPARE(page.view->model()->rowCount(), 0);
    // An empty result still has its columns, so the table keeps its headers.
    QCOMPARE(page.view->model()->columnCount(), 9);
    QCOMPARE(page.count->text(), QStringLiteral("0"));
    QCOMPARE(page.indicator->text(), pageText(0, 0));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示0条记录"));
    // The title names the model filter and says that nothing was found.
    QVERIFY2(page.title->text().startsWith(QStringLiteral("型号:A 起始时间:")),
             qPrintable(page.title->text()));
    QVERIFY2(page.title->text().endsWith(QStringLiteral("的历史记录 该时段没有记录")),
             qPrintable(page.title->text()));
    QVERIFY(page.picture->pixmap(Qt::ReturnByValue).isNull());

    // With no pages there is nowhere to step: the indicator stays at page 0 of 0, and Next is
    // still enabled, unlike on the last page of a result with records.
    page.next->click();
    page.previous->click();
    QCOMPARE(page.indicator->text(), pageText(0, 0));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示0条记录"));
    QVERIFY(page.next->isEnabled());
}

void tst_ProductionPage::waitingDialogTitles()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addRecord(recordAt(0));

    zrReport window;
    WaitingDialog *dialog = waitingDialog();
    QVERIFY(dialog);
    // Has to listen before the query starts, or the first title and the showing of the dialog
    // would be missed.
    WaitingRecorder recorder(dialog);
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    // The dialog may close a little after the query has finished; without this wait the last event
    // could be missing from the list.
    QTRY_VERIFY(!dialog->isVisible());
    // The first title is set before the dialog appears, so it never comes up with an old one. The
    // count is announced before the data.
    QCOMPARE(recorder.events, (QStringList{"正在查询数据", "<shown>", "正在获取数量",
                                           "正在获取数据", "<hidden>"}));
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
}

void tst_ProductionPage::paging_data()
{
    // Each step: the button ("N" next, "P" previous), the first and last
    // record shown (1-based; 0 0 for none), page, pages, Next and Previous
    // enabled afterwards.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("steps");

    // A fresh query leaves both buttons enabled even on page 1. A step then disables the button
    // whose end it has reached: N to page 3 turns Next off, and P back to page 1 turns Previous
    // off.
    QTest::newRow("25 by 10") << 25 << 10
        << "Q 1 10 1 3 1 1; N 11 20 2 3 1 1; N 21 25 3 3 0 1; P 11 20 2 3 1 1; P 1 10 1 3 1 0";
    QTest::newRow("20 by 10") << 20 << 10 << "Q 1 10 1 2 1 1; N 11 20 2 2 0 1; P 1 10 1 2 1 0";
    // With a single page Next stays on page 1 and is disabled, and Previous after it changes
    // neither the rows nor the buttons.
    QTest::newRow("5 by 10") << 5 << 10 << "Q 1 5 1 1 1 1; N 1 5 1 1 0 1; P 1 5 1 1 0 1";
    QTest::newRow("back and forth at the end") << 25 << 10
        << "Q 1 10 1 3 1 1; N 11 20 2 3 1 1; N 21 25 3 3 0 1; P 11 20 2 3 1 1; N 21 25 3 3 0 1";
    // 30 records fill three pages exactly, so there must be no empty fourth page.
    QTest::newRow("30 by 10, exact end") << 30 << 10
        << "Q 1 10 1 3 1 1; N 11 20 2 3 1 1; N 21 30 3 3 0 1; P 11 20 2 3 1 1";
    // "S5" enters a new page size just before the step. Record 11 is the first on screen; by fives
    // it is on page 3, so N goes to page 4 with records 16 to 20 of 5 pages.
    QTest::newRow("size changed to 5 after a step") << 25 << 10
        << "Q 1 10 1 3 1 1; N 11 20 2 3 1 1; S5 N 16 20 4 5 1 1; S5 N 21 25 5 5 0 1; "
           "S5 P 16 20 4 5 1 1";
    // Record 21 is first on screen, which by fifteens is on page 2 (16 to 30). P therefore goes to
    // page 1, and N after it shows the remaining 16 to 25.
    QTest::newRow("size changed to 15 on the last page") << 25 << 10
        << "Q 1 10 1 3 1 1; N 11 20 2 3 1 1; N 21 25 3 3 0 1; S15 P 1 15 1 2 1 0; "
           "S15 N 16 25 2 2 0 1";
}

void tst_ProductionPage::paging()
{
    QFETCH(int, records);
    QFETCH(int, size);
    QFETCH(QString, steps);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(records, [](int i) { return recordAt(i); }));

    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QString::number(size));
    for (const QString &step : steps.split(QLatin1Char(';'))) {
        QStringList fields = step.simplified().split(QLatin1Char(' '));
        // The size field is taken off the front of the list, so the other fields keep the same
        // positions with or without it. The text alone moves nothing; it counts from the click
        // that follows.
        if (fields.first().startsWith(QLatin1Char('S')))
            page.pageSize->setText(fields.takeFirst().mid(1));
        const QString button = fields.at(0);
        const int first = fields.at(1).toInt();
        const int last = fields.at(2).toInt();
        if (button == QLatin1String("Q"))
            QVERIFY(page.runQuery());
        else
            (button == QLatin1String("N") ? page.next : page.previous)->click();
        // Polled, because a step's records arrive after the click has returned. Comparing the
        // whole column also checks the number of rows. The steps count from 1 and `timesOf` from
        // 0.
        QTRY_COMPARE_WITH_TIMEOUT(page.column(0), timesOf(first - 1, last - 1), 10000);
        QCOMPARE(page.indicator->text(), pageText(fields.at(3).toInt(), fields.at(4).toInt()));
        QCOMPARE(page.next->isEnabled(), fields.at(5) == QLatin1String("1"));
        QCOMPARE(page.previous->isEnabled(), fields.at(6) == QLatin1String("1"));
        if (button != QLatin1String("Q"))
            QCOMPARE(page.shown->text(), QStringLiteral("共显示%1条记录").arg(last - first + 1));
    }
    // The count belongs to the query and not to the page, so no step may have changed it.
    QCOMPARE(page.count->text(), QString::number(records));
}

void tst_ProductionPage::emptyPageSize()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(25, [](int i) { return recordAt(i); }));

    zrReport window;
    ProductionControls page(window);
    page.pageSize->clear();
    QVERIFY(page.runQuery());
    // The page falls back to 10 and writes it into the box, so the operator sees the size in use;
    // 25 records then make 3 pages.
    QCOMPARE(page.pageSize->text(), QStringLiteral("10"));
    QCOMPARE(page.view->model()->rowCount(), 10);
    QCOMPARE(page.indicator->text(), pageText(1, 3));

    // 0 is refused in the same way when a step is made: the box returns to 10 and the step goes to
    // records 10 to 19, counted from 0.
    page.pageSize->setText(QStringLiteral("0"));
    page.next->click();
    QCOMPARE(page.pageSize->text(), QStringLiteral("10"));
    QTRY_COMPARE(page.column(0), timesOf(10, 19));
    QCOMPARE(page.indicator->text(), pageText(2, 3));
}

void tst_ProductionPage::modelFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("models");

    // A model name that reads like a condition in SQL. It is stored as a record's model too, so
    // the filter must find exactly that one record and not all five.
    const QString injection = QStringLiteral("x' OR '1'='1");
    QTest::newRow("all") << "全部" << QStringList{"A", "B", "O'Brien", injection, "NG"};
    QTest::newRow("one model") << "B" << QStringList{"B"};
    // Model B is stored, but "b" must not find it. The box therefore has to take a text that is
    // not among its entries, as several rows here do.
    QTest::newRow("case matters") << "b" << QStringList{};
    QTest::newRow("quote in the name") << "O'Brien" << QStringList{"O'Brien"};
    QTest::newRow("SQL text matches only itself") << injection << QStringList{injection};
    QTest::newRow("SQL text of no model") << "' OR 1=1 --" << QStringList{};
    QTest::newRow("NG") << "NG" << QStringList{"NG"};
}

void tst_ProductionPage::modelFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, models);

    FixtureDb db(QCoreApplication::applicationDirPath());
    const QStringList stored{"A", "B", "O'Brien", "x' OR '1'='1", "NG"};
    // The times rise with the index, so the unfiltered result comes back in the order of `stored`.
    for (int i = 0; i < stored.size(); ++i)
        db.addRecord(recordAt(i, stored.at(i)));
    QVERIFY(db.writeModels({"A", "B"}));

    zrReport window;
    ProductionControls page(window);
    page.model->setCurrentText(filter);
    QVERIFY(page.runQuery());
    QCOMPARE(page.column(1), models);
    QCOMPARE(page.count->text(), QString::number(models.size()));
    // The title starts with the model only when the query was limited to one; for "全部", all
    // models, that part is left out.
    QCOMPARE(page.title->text().startsWith(QStringLiteral("型号:%1 ").arg(filter)),
             filter != QStringLiteral("全部"));
}

// The page steps fetch the records of the query shown, whatever the period
// and the model boxes have been changed to since.
void tst_ProductionPage::pagingKeepsQueryFilter()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // The shift starts at 08:00:10, ten records into the data, so a query that takes it up opens
    // with a different record.
    db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:10"), QStringLiteral("20:00:00"));
    // Even records are A and odd ones B, 30 of each, so either model alone fills three pages of
    // ten.
    QVERIFY(db.addRecords(60, [](int i) {
        return recordAt(i, i % 2 ? QStringLiteral("B") : QStringLiteral("A"));
    }));

    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QStringLiteral("10"));
    page.model->setCurrentText(QStringLiteral("A"));
    QVERIFY(page.runQuery());
    const QString title = page.title->text();

    page.model->setCurrentText(QStringLiteral("B"));
    page.shift->setCurrentText(QStringLiteral("早班"));
    // Confirms that the shift really changed the period on the page; otherwise the steps below
    // would prove nothing about keeping the old one.
    QCOMPARE(window.findChild<QLabel *>("label_Time1_History")->text().right(8),
             QStringLiteral("08:00:10"));
    page.next->click();
    QStringList expected;
    // Page 2 of model A is its records 10 to 19, which are the even numbers 20 to 38 of all
    // records.
    for (int i = 20; i < 40; i += 2)
        expected << todayAt(i);
    QTRY_COMPARE(page.column(0), expected);
    QCOMPARE(page.column(1), repeated(QStringLiteral("A"), 10));
    QCOMPARE(page.indicator->text(), pageText(2, 3));
    QCOMPARE(page.title->text(), title);

    // Two clicks from page 2 of 3: the second has no page to go to, so the last page with records
    // 40 to 58 is expected.
    page.next->click();
    page.next->click();
    expected.clear();
    for (int i = 40; i < 60; i += 2)
        expected << todayAt(i);
    QTRY_COMPARE(page.column(0), expected);
    QVERIFY(!page.next->isEnabled());

    // A new query takes up the boxes as they stand now.
    QVERIFY(page.runQuery());
    QCOMPARE(page.column(1), repeated(QStringLiteral("B"), 10));
    // Model B from 08:00:10 on: record 10 is an A, so the first match is record 11.
    QCOMPARE(page.cell(0, 0), todayAt(11));
}

void tst_ProductionPage::staleResultsDropped_data()
{
    // The second request is made while the first, slow one still runs.
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstShown");
    QTest::addColumn<QString>("indicator");

    // `firstShown` counts from 1: the third page of ten begins with record 21, and a new query
    // goes back to record 1.
    QTest::newRow("page after page") << "next" << 21 << pageText(3, 3);
    QTest::newRow("query after page") << "query" << 1 << pageText(1, 3);
}

// A slow page (its records carry large images) is overtaken by a newer
// request; when it finally arrives it must not replace the newer result.
void tst_ProductionPage::staleResultsDropped()
{
    QFETCH(QString, second);
    QFETCH(int, firstShown);
    QFETCH(QString, indicator);

    FixtureDb db(QCoreApplication::applicationDirPath());
    // 8 << 20 bytes is 8 MB for each record. The ten records of page 2 carry it, so that page has
    // to read about 80 MB while the others stay quick.
    const QByteArray heavy = heavyImage(QSize(64, 48), 8 << 20);
    QVERIFY(db.addRecords(25, [&heavy](int i) {
        Record record = recordAt(i);
        if (i >= 10 && i < 20)
            record.pic = heavy;
        return record;
    }));

    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QStringLiteral("10"));
    QVERIFY(page.runQuery());

    // Created after the first query has finished, so it counts only the two jobs that follow.
    JobWatcher watcher;
    page.next->click();   // page 2: the slow one
    if (second == QLatin1String("next")) {
        page.next->click();
    } else {
        QVERIFY(page.runQuery());
    }
    // Two jobs either way: the slow step and the newer step or query.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.ended(), 2, 20000);
    // Lets a result that is still queued be delivered before the checks. Without it a late page
    // could overwrite the newer one after the test had already passed.
    QCoreApplication::processEvents();
    QCOMPARE(page.indicator->text(), indicator);
    QCOMPARE(page.cell(0, 0), todayAt(firstShown - 1));
}

void tst_ProductionPage::pictureOnDoubleClick_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("column");
    QTest::addColumn<QSize>("shown");

    // The column varies from row to row because a double-click in any of them has to open the
    // record's picture. 600 x 400 becomes 150 x 100.
    QTest::newRow("600x400 from the time") << QSize(600, 400) << QByteArray("JPG") << 0
                                           << QSize(150, 100);
    QTest::newRow("600x400 from the thumbnail") << QSize(600, 400) << QByteArray("JPG") << 6
                                                << QSize(150, 100);
    QTest::newRow("400x600") << QSize(400, 600) << QByteArray("JPG") << 3 << QSize(100, 150);
    // 299 * 150 / 300 = 149.5, rounded up to 150.
    QTest::newRow("300x299, height rounded") << QSize(300, 299) << QByteArray("PNG") << 0
                                             << QSize(150, 150);
    QTest::newRow("150x150") << QSize(150, 150) << QByteArray("BMP") << 1 << QSize(150, 150);
    QTest::newRow("small, scaled up") << QSize(30, 20) << QByteArray("PNG") << 6
                                      << QSize(150, 100);
    // 10 * 150 / 3000 is only half a pixel; the height must not fall to 0, which would leave
    // nothing to show.
    QTest::newRow("a line at least one pixel high") << QSize(3000, 10) << QByteArray("PNG") << 0
                                                    << QSize(150, 1);
}

void tst_ProductionPage::pictureOnDoubleClick()
{
    QFETCH(QSize, stored);
    QFETCH(QByteArray, format);
    QFETCH(int, column);
    QFETCH(QSize, shown);

    FixtureDb db(QCoreApplication::applicationDirPath());
    Record target = recordAt(0);
    target.pic = FixtureDb::image(stored, Qt::red, format.constData());
    db.addRecord(target);
    // Added after the target but earlier in time, so it is row 0 and the target is row 1, where
    // the double-click goes.
    db.addRecord(firstWithPicture());

    zrReport window;
    ProductionControls page(window);
    QVERIFY(showRecords(window, page));
    doubleClick(page, 1, column);
    if (shown.isEmpty()) {
        QTRY_COMPARE(page.pictureSize(), shown);
        return;
    }
    // The clicked record's red picture replaces the white one of the first row.
    const auto showsRed = [&page] {
        const QImage picture = page.picture->pixmap(Qt::ReturnByValue).toImage();
        // The middle pixel is compared with limits and not with pure red, since JPEG changes
        // colours slightly.
        const QColor centre = picture.pixelColor(picture.rect().center());
        return centre.red() > 200 && centre.green() < 60;
    };
    // Waits for the colour and not for the size: the picture shown before is 150 x 150 already, so
    // for a square target the size would match before anything had changed.
    QTRY_VERIFY(showsRed());
    QCOMPARE(page.pictureSize(), shown);
}

void tst_ProductionPage::missingPicture_data()
{
    QTest::addColumn<QVariant>("pic");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("NULL") << QVariant() << false;
    QTest::newRow("undecodable") << QVariant(QByteArray("GIF89a but not really")) << false;
    // The picture itself is sound here; it is the record that is gone by the time it is looked up.
    QTest::newRow("record deleted since the query")
        << QVariant(FixtureDb::image(QSize(600, 400))) << true;
}

// Whatever cannot be shown leaves the picture label empty.
void tst_ProductionPage::missingPicture()
{
    QFETCH(QVariant, pic);
    QFETCH(bool, deleted);

    FixtureDb db(QCoreApplication::applicationDirPath());
    Record target = recordAt(0);
    target.pic = pic;
    const qint64 uid = db.addRecord(target);
    db.addRecord(firstWithPicture());

    zrReport window;
    ProductionControls page(window);
    QVERIFY(showRecords(window, page));
    // Deleted only after the query, so the row is still in the table and can be clicked although
    // the database no longer has it.
    if (deleted)
        QVERIFY(QSqlQuery(db.database()).exec(QStringLiteral("delete from wftable where uid = %1").arg(uid)));
    doubleClick(page, 1, 0);
    // `showRecords` made sure of a 150 x 150 picture, so reaching 0 x 0 means that the old one was
    // cleared and not just left out.
    QTRY_COMPARE(page.pictureSize(), QSize(0, 0));
}

void tst_ProductionPage::largePicture()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    Record target = recordAt(0);
    target.pic = noiseJpeg(QSize(3800, 2850));
    // The shift binds tighter than the comparison: the limit is 20 << 20 = 20971520 bytes. The
    // check guards the test itself, which would say nothing about large pictures if the noise came
    // out smaller.
    QVERIFY2(target.pic.toByteArray().size() > 20 << 20,
             qPrintable(QString::number(target.pic.toByteArray().size())));
    db.addRecord(target);
    db.addRecord(firstWithPicture());

    zrReport window;
    ProductionControls page(window);
    QVERIFY(showRecords(window, page));
    // The large picture must also have given a thumbnail of the usual size when the page was
    // filled.
    QCOMPARE(page.view->model()->index(1, 6).data(Qt::DecorationRole).value<QIcon>()
                 .availableSizes(), QList<QSize>{QSize(50, 50)});
    doubleClick(page, 1, 0);
    QTRY_COMPARE(page.pictureSize(), QSize(150, 113));   // 112.5 rounded
}

// A slow lookup (its record carries a large trailer) is overtaken by a
// click on another row; the picture shown is the one clicked last.
void tst_ProductionPage::stalePictureDropped()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    Record slow = recordAt(0);
    // The trailer is 80 << 20 bytes, about 80 MB, so reading this record takes far longer than the
    // next. It is wide and the other is tall, so the size shown, 150 x 100 or 100 x 150, tells
    // which one won.
    slow.pic = heavyImage(QSize(600, 400), 80 << 20);
    db.addRecord(slow);
    Record fast = recordAt(1);
    fast.pic = FixtureDb::image(QSize(400, 600));
    db.addRecord(fast);
    db.addRecord(firstWithPicture());

    zrReport window;
    ProductionControls page(window);
    QVERIFY(showRecords(window, page));

    JobWatcher watcher;
    // Row 0 is the record from `firstWithPicture()`, so the slow record is row 1 and the fast one
    // row 2. A single click is enough to start each lookup.
    click(page, 1, 0);
    click(page, 2, 0);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.ended(), 2, 20000);
    // Gives a late picture the chance to arrive before the size is checked, so that one not
    // dropped would be noticed.
    QCoreApplication::processEvents();
    QCOMPARE(page.pictureSize(), QSize(100, 150));
}

// A 320 x 240 wheel stays round: its picture is 150 x 113, centred in its
// box, and its thumbnail fills 50 x 38 of the 50 x 50 cell, the rest clear.
void tst_ProductionPage::picturesKeepTheirShape()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    Record record = recordAt(0);
    // PNG stores the red exactly and at this size the wheel's 4:3 shape has to be scaled down for
    // both the label and the thumbnail.
    record.pic = FixtureDb::image(QSize(320, 240), Qt::red, "PNG");
    db.addRecord(record);

    zrReport window;
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    QCOMPARE(page.pictureSize(), QSize(150, 113));
    QCOMPARE(page.picture->alignment(), Qt::AlignCenter);
    const QImage thumbnail = page.view->model()->index(0, 6).data(Qt::DecorationRole)
                                 .value<QIcon>().pixmap(QSize(50, 50)).toImage();
    QCOMPARE(thumbnail.size(), QSize(50, 50));
    // The thumbnail is 38 rows high in a cell of 50, which leaves (50 - 38) / 2 = 6 clear rows
    // above and below it. Rows 2 and 47 lie well inside those margins.
    QCOMPARE(thumbnail.pixelColor(25, 2).alpha(), 0);    // above the picture: clear
    QCOMPARE(thumbnail.pixelColor(25, 47).alpha(), 0);   // below it
    QVERIFY(thumbnail.pixelColor(25, 25).red() > 200);
}

// Each row's header is its record's number in the whole result.
void tst_ProductionPage::rowNumbersCountOnAcrossPages()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // With 50 rows to a page, the second page holds records 51 to 100.
    QVERIFY(db.addRecords(120, [](int i) { return recordAt(i); }));
    zrReport window;
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    const auto header = [&page](int row) {
        return page.view->model()->headerData(row, Qt::Vertical).toString();
    };
    QCOMPARE(header(0), QStringLiteral("1"));
    page.next->click();
    // Polled until the new page is in place; row 49, its last, must then be headed 100 and not 50.
    QTRY_COMPARE(header(0), QStringLiteral("51"));
    QCOMPARE(header(49), QStringLiteral("100"));
    QCOMPARE(page.shown->text(), QStringLiteral("共显示50条记录"));
}

QTEST_MAIN(tst_ProductionPage)
#include "tst_productionpage.moc"
