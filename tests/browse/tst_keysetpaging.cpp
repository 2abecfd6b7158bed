// Previous and Next continue from the boundary of the page shown, and First,
// Last, a page number and a time go to their page through keys of the time
// index: through the real window they show the same rows, in the same order
// (oldest or newest first) and with the same indicator, as pages read by
// their offset, also where many records share a time across page
// boundaries, with a model and a shift filter, and while the station writes
// between two steps; and a step costs the same deep in a result as on its
// first page. Each page opens at its first row, with room for the result's
// largest row number.
#include "browse/productionrows.h"
#include "browse/resultpages.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inprocessstatement.h"

#include <QtTest>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QSqlError>
#include <QSqlQuery>


namespace {

using Record = FixtureDb::Record;

const QString Morning = QStringLiteral("早班");

QString todayAt(const QTime &time, const QString &suffix = QString())
{
    return QDateTime(QDate::currentDate(), time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        + suffix;
}

// The times `records` share: one second before and one at the start of the
// morning shift, the middle of the day, texts that continue a stored time
// (a fraction, a quote, a note), its end and one second after it.
QStringList sharedTimes(int count)
{
    QStringList times{todayAt(QTime(8, 0, 9)), todayAt(QTime(8, 0, 10))};
    const QTime noon(12, 0);
    times << todayAt(noon, QStringLiteral(".5")) << todayAt(noon, QStringLiteral("'"))
          << todayAt(noon, QStringLiteral(" (UTC)"));
    for (int i = 0; times.size() < count - 2; ++i)
        times.insert(2, todayAt(noon.addSecs(-i)));
    return times << todayAt(QTime(20, 0)) << todayAt(QTime(20, 0, 1));
}

// `records` records over `times` shared times, their keys in no order of
// time, every third of model B.
bool addSharedTimes(FixtureDb &db, int records, int times)
{
    const QStringList shared = sharedTimes(times);
    return db.addRecords(records, [&](int i) {
        return Record(shared.at(i * 7 % shared.size()),
                      i % 3 ? QStringLiteral("A") : QStringLiteral("B"));
    });
}

QString pageText(int page, int pages)
{
    return QStringLiteral("第%1页 共%2页").arg(page).arg(pages);
}

// The keys of the records the page's period and `model` ("*" for all) select,
// `size` from `offset` on in the order of the time index: the page read by
// its offset.
QStringList offsetPage(const FixtureDb &db, const ProductionControls &page, const QString &model,
                       int offset, int size, bool newestFirst = false)
{
    const bool all = model == QLatin1String("*");
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("select uid from wftable where time >= ? and time <= ? %1"
                                 "order by %2 limit ? offset ?")
                      .arg(all ? QString() : QStringLiteral("and model = ? "),
                           newestFirst ? QStringLiteral("time desc, uid desc")
                                       : QStringLiteral("time, uid")));
    QVariantList values{page.start->text(), page.end->text(), size, offset};
    if (!all)
        values.insert(2, model);
    for (const QVariant &value : values)
        query.addBindValue(value);
    QStringList uids;
    if (!query.exec())
        qWarning("the offset page could not be read: %s", qPrintable(query.lastError().text()));
    while (query.next())
        uids << query.value(0).toString();
    return uids;
}

// The key of the first record of the page's period, oldest first, stamped at
// `time` or later; newest first, at `time` or earlier. Empty when none is.
QString firstRecordFrom(const FixtureDb &db, const ProductionControls &page, const QString &time,
                        bool newestFirst)
{
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("select uid from wftable where time >= ? and time <= ? and %1 "
                                 "order by %2 limit 1")
                      .arg(newestFirst ? QStringLiteral("time <= ?") : QStringLiteral("time >= ?"),
                           newestFirst ? QStringLiteral("time desc, uid desc")
                                       : QStringLiteral("time, uid")));
    for (const QString &value : {page.start->text(), page.end->text(), time})
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// Clicks `button` and waits for the page of `uids`.
bool stepTo(QPushButton *button, const ProductionControls &page, const QStringList &uids)
{
    button->click();
    return QTest::qWaitFor([&] { return page.column(7) == uids; }, 10000);
}

// Virtual machine steps SQLite takes for all rows of `statement` on the file
// at `path`: its work, whatever the machine.
qint64 stepsOf(const QString &path, const BoundStatement &statement)
{
    InProcessStatement run(path, statement);
    return run.run() ? run.steps() : -1;
}

// The rows of a page statement, read as a page's job reads them.
ProductionRows rowsOf(const FixtureDb &db, const BoundStatement &statement)
{
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    query.prepare(statement.text);
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        qWarning("the page could not be read: %s", qPrintable(query.lastError().text()));
    return ProductionRows::read(query);
}

QList<qint64> uidsOf(const ProductionRows &rows)
{
    QList<qint64> uids;
    for (const ProductionRows::Row &row : rows.rows)
        uids << row.uid;
    return uids;
}

} // namespace

class tst_KeysetPaging : public QObject
{
    Q_OBJECT
private slots:
    void sameRowsAsOffsetPages_data();
    void sameRowsAsOffsetPages();
    void jumpsShowTheOffsetPages_data();
    void jumpsShowTheOffsetPages();
    void timeOpensThePageHoldingIt_data();
    void timeOpensThePageHoldingIt();
    void pageOpensAtItsFirstRow();
    void rowNumbersAreWhole();
    void sizeAppliesOnEnter();
    void stationWritesBetweenSteps_data();
    void stationWritesBetweenSteps();
    void deepStepCostsAsMuchAsTheFirstPage();
    void stepsRepeatOneStatement();
    void pageBeyondTheCountHoldsNone_data();
    void pageBeyondTheCountHoldsNone();
};

void tst_KeysetPaging::sameRowsAsOffsetPages_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("shift");

    QTest::newRow("equal times across boundaries") << 97 << 19 << 10 << "全部" << "全天";
    QTest::newRow("equal times longer than a page") << 60 << 8 << 5 << "全部" << "全天";
    QTest::newRow("model filter") << 97 << 19 << 7 << "B" << "全天";
    QTest::newRow("shift filter") << 97 << 19 << 10 << "全部" << Morning;
    QTest::newRow("model and shift filter") << 120 << 10 << 6 << "B" << Morning;
}

// Walks forward through every page and back to the first, comparing each
// page, its indicator and its row numbers with the page read by its offset.
void tst_KeysetPaging::sameRowsAsOffsetPages()
{
    QFETCH(int, records);
    QFETCH(int, times);
    QFETCH(int, size);
    QFETCH(QString, model);
    QFETCH(QString, shift);

    FixtureDb db(QCoreApplication::applicationDirPath());
    db.addShift(Morning, QStringLiteral("08:00:10"), QStringLiteral("20:00:00"));
    QVERIFY(addSharedTimes(db, records, times));

    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QString::number(size));
    page.model->setCurrentText(model);
    page.shift->setCurrentText(shift);
    QVERIFY(page.runQuery());
    const QString filter = model == QStringLiteral("全部") ? QStringLiteral("*") : model;
    const int pages = (page.count->text().toInt() + size - 1) / size;
    QVERIFY2(pages >= 4, qPrintable(page.count->text()));
    QCOMPARE(page.column(7), offsetPage(db, page, filter, 0, size));

    const auto check = [&](int number) {
        QCOMPARE(page.indicator->text(), pageText(number, pages));
        const int offset = (number - 1) * size;
        QCOMPARE(page.view->model()->headerData(0, Qt::Vertical).toInt(), offset + 1);
    };
    for (int number = 2; number <= pages; ++number) {
        const QStringList expected = offsetPage(db, page, filter, (number - 1) * size, size);
        QVERIFY2(stepTo(page.next, page, expected), qPrintable(QString::number(number)));
        check(number);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!page.next->isEnabled());
    for (int number = pages - 1; number >= 1; --number) {
        const QStringList expected = offsetPage(db, page, filter, (number - 1) * size, size);
        QVERIFY2(stepTo(page.previous, page, expected), qPrintable(QString::number(number)));
        check(number);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!page.previous->isEnabled());
}

void tst_KeysetPaging::jumpsShowTheOffsetPages_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<int>("size");

    QTest::newRow("oldest first") << "全部" << false << 10;
    QTest::newRow("newest first") << "全部" << true << 10;
    QTest::newRow("model filter, newest first") << "B" << true << 7;
    QTest::newRow("last page full") << "A" << false << 8;
}

// First, Last and page numbers typed into the page box (near the start, past
// the middle, beyond the last page, the first), each after another jump,
// show the page read by its offset; 97 records over 19 shared times.
void tst_KeysetPaging::jumpsShowTheOffsetPages()
{
    QFETCH(QString, model);
    QFETCH(bool, newestFirst);
    QFETCH(int, size);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addSharedTimes(db, 97, 19));
    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QString::number(size));
    page.model->setCurrentText(model);
    page.newestFirst->setChecked(newestFirst);
    QVERIFY(page.runQuery());
    const QString filter = model == QStringLiteral("全部") ? QStringLiteral("*") : model;
    const int count = page.count->text().toInt();
    const int pages = (count + size - 1) / size;
    QCOMPARE(page.column(7), offsetPage(db, page, filter, 0, size, newestFirst));

    const auto expect = [&](int number) {
        return offsetPage(db, page, filter, (number - 1) * size, size, newestFirst);
    };
    QVERIFY(stepTo(page.last, page, expect(pages)));
    QCOMPARE(page.indicator->text(), pageText(pages, pages));
    QVERIFY(!page.next->isEnabled() && !page.last->isEnabled());
    for (const auto &[typed, shown] : {std::pair(2, 2), std::pair(pages - 1, pages - 1),
                                       std::pair(pages + 5, pages), std::pair(1, 1)}) {
        page.pageNumber->setText(QString::number(typed));
        QTest::keyClick(page.pageNumber, Qt::Key_Return);
        QVERIFY2(QTest::qWaitFor([&] { return page.column(7) == expect(shown); }, 10000),
                 qPrintable(QString::number(typed)));
        QCOMPARE(page.indicator->text(), pageText(shown, pages));
        QCOMPARE(page.view->model()->headerData(0, Qt::Vertical).toInt(), (shown - 1) * size + 1);
    }
    QVERIFY(stepTo(page.last, page, expect(pages)));
    QVERIFY(stepTo(page.first, page, expect(1)));
    QVERIFY(!page.previous->isEnabled() && !page.first->isEnabled());
    QVERIFY(stepTo(page.next, page, expect(2)));
}

void tst_KeysetPaging::timeOpensThePageHoldingIt_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<int>("page");   // 0: the page of the record at or after (before) the time

    // The shared times run from 08:00:09 to 20:00:01, the period is the day.
    QTest::newRow("before the first") << QTime(1, 0) << false << 1;
    QTest::newRow("before the first, newest first") << QTime(1, 0) << true << -1;
    QTest::newRow("after the last") << QTime(23, 0) << false << -1;
    QTest::newRow("after the last, newest first") << QTime(23, 0) << true << 1;
    QTest::newRow("a shared time") << QTime(12, 0) << false << 0;
    QTest::newRow("a shared time, newest first") << QTime(12, 0) << true << 0;
    QTest::newRow("between times") << QTime(11, 59, 59).addMSecs(500) << false << 0;
    QTest::newRow("between times, newest first") << QTime(11, 59, 59).addMSecs(500) << true << 0;
    QTest::newRow("the first second") << QTime(8, 0, 9) << false << 1;
}

// The time field opens the page that holds the time: the page of the first
// record stamped then or later (newest first: then or earlier), the first
// page for a time before the first record and the last for one after the
// last (the other way round newest first); the page is the page read by its
// offset.
void tst_KeysetPaging::timeOpensThePageHoldingIt()
{
    QFETCH(QTime, time);
    QFETCH(bool, newestFirst);
    QFETCH(int, page);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addSharedTimes(db, 97, 19));
    zrReport window;
    ProductionControls controls(window);
    controls.pageSize->setText(QStringLiteral("10"));
    controls.newestFirst->setChecked(newestFirst);
    QVERIFY(controls.runQuery());
    const int pages = 10;
    QCOMPARE(controls.count->text(), QStringLiteral("97"));
    // From another page than the one expected.
    QVERIFY(stepTo(controls.last, controls, offsetPage(db, controls, "*", 90, 10, newestFirst)));

    const QDateTime moment(QDate::currentDate(), time);
    controls.goToTime->setDateTime(moment);
    controls.goToTimeButton->click();
    if (page == 0) {
        const QString held = firstRecordFrom(db, controls, todayAt(time), newestFirst);
        QVERIFY(!held.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return controls.column(7).contains(held); }, 10000));
    } else {
        const int number = page > 0 ? page : pages;
        const QStringList expected =
            offsetPage(db, controls, "*", (number - 1) * 10, 10, newestFirst);
        QVERIFY(QTest::qWaitFor([&] { return controls.column(7) == expected; }, 10000));
    }
    const int shown = controls.indicator->text().section(QStringLiteral("页"), 0, 0).mid(1).toInt();
    QCOMPARE(controls.column(7), offsetPage(db, controls, "*", (shown - 1) * 10, 10, newestFirst));
}

// A page stepped to opens at its first row, wherever the one before was
// scrolled to.
void tst_KeysetPaging::pageOpensAtItsFirstRow()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addSharedTimes(db, 120, 30));
    zrReport window;
    window.resize(1024, 600);
    window.show();
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    QScrollBar *bar = page.view->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    for (QPushButton *button : {page.next, page.last, page.first}) {
        bar->setValue(bar->maximum());
        const QStringList before = page.column(7);
        button->click();
        QVERIFY(QTest::qWaitFor([&] { return page.column(7) != before; }, 10000));
        QCOMPARE(bar->value(), 0);
    }
}

// The row header is as wide as the result's largest row number from its
// first page on, with the header's margins beside it.
void tst_KeysetPaging::rowNumbersAreWhole()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addSharedTimes(db, 10043, 300));
    zrReport window;
    window.show();
    ProductionControls page(window);
    page.pageSize->setText(QStringLiteral("5"));
    QVERIFY(page.runQuery(20000));
    QCOMPARE(page.count->text(), QStringLiteral("10043"));
    const QHeaderView *numbers = page.view->verticalHeader();
    const int margins = 2 * numbers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, numbers);
    const int largest = numbers->fontMetrics().horizontalAdvance(QStringLiteral("10043"));
    QTRY_VERIFY2(numbers->width() >= largest + margins,
                 qPrintable(QStringLiteral("%1 < %2").arg(numbers->width()).arg(largest + margins)));
    QVERIFY(stepTo(page.last, page, offsetPage(db, page, "*", 10040, 5)));
    QVERIFY(numbers->width() >= largest + margins);
}

// Enter in the size box shows the page holding the first row shown at the
// new size at once.
void tst_KeysetPaging::sizeAppliesOnEnter()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addSharedTimes(db, 97, 19));
    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QStringLiteral("10"));
    QVERIFY(page.runQuery());
    QVERIFY(stepTo(page.next, page, offsetPage(db, page, "*", 10, 10)));
    QVERIFY(stepTo(page.next, page, offsetPage(db, page, "*", 20, 10)));

    page.pageSize->setText(QStringLiteral("15"));
    QTest::keyClick(page.pageSize, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return page.column(7) == offsetPage(db, page, "*", 15, 15); },
                            10000));
    QCOMPARE(page.indicator->text(), pageText(2, 7));
}

void tst_KeysetPaging::stationWritesBetweenSteps_data()
{
    // Pages of 10 from 30 records: the page shown when the station writes,
    // and the page the step after it shows.
    QTest::addColumn<int>("pageBefore");
    QTest::addColumn<int>("pageAfter");

    QTest::newRow("next") << 2 << 3;
    QTest::newRow("previous") << 3 << 2;
}

// The station writes a record that sorts before the page shown: the next
// step still continues right after the last row shown, and the previous one
// right before the first, so no row shows twice and none is skipped (pages
// by offset would repeat or skip the row the new record pushes over the
// boundary). The indicator keeps counting the pages of the query's count.
// The first page is always the first rows of the result, the new one among
// them.
void tst_KeysetPaging::stationWritesBetweenSteps()
{
    QFETCH(int, pageBefore);
    QFETCH(int, pageAfter);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addSharedTimes(db, 30, 12));
    zrReport window;
    ProductionControls page(window);
    page.pageSize->setText(QStringLiteral("10"));
    QVERIFY(page.runQuery());
    QStringList before;
    for (int offset = 0; offset < 30; offset += 10)
        before << offsetPage(db, page, QStringLiteral("*"), offset, 10);
    for (int number = 2; number <= pageBefore; ++number)
        QVERIFY(stepTo(page.next, page, before.mid((number - 1) * 10, 10)));
    QCOMPARE(page.indicator->text(), pageText(pageBefore, 3));

    // At the result's second time, so among its first rows.
    const qint64 written = db.addRecord(Record(sharedTimes(12).at(1)));
    QVERIFY(written > 0);
    QVERIFY(offsetPage(db, page, QStringLiteral("*"), 0, 10).contains(QString::number(written)));

    QPushButton *button = pageAfter > pageBefore ? page.next : page.previous;
    QVERIFY(stepTo(button, page, before.mid((pageAfter - 1) * 10, 10)));
    QCOMPARE(page.indicator->text(), pageText(pageAfter, 3));
    QCOMPARE(page.count->text(), QStringLiteral("30"));
    QCOMPARE(page.next->isEnabled(), pageAfter < 3);

    while (page.previous->isEnabled())
        page.previous->click();
    QTRY_COMPARE(page.column(7), offsetPage(db, page, QStringLiteral("*"), 0, 10));
    QCOMPARE(page.indicator->text(), pageText(1, 3));
}

// A step's statement does the work of a page, deep in a long result as on
// its first page (a step back also puts its rows in order), forward and
// backward, and reads the same rows as the page read by its offset.
void tst_KeysetPaging::deepStepCostsAsMuchAsTheFirstPage()
{
    FixtureDb db;
    QVERIFY(addSharedTimes(db, 20000, 500));
    const RecordSelection condition = RecordSelection::production(
        Period(QDateTime(QDate::currentDate(), QTime(0, 0)),
               QDateTime(QDate::currentDate(), QTime(23, 59, 59))));
    const int size = 50;
    const int deep = 19000;
    const qint64 firstPage = stepsOf(db.path(), ResultPages(condition).pageStatement(0, size));
    QVERIFY(firstPage > 0);

    ResultPages pages(condition);
    pages.pageShown(deep, rowsOf(db, pages.pageStatement(deep, size)));
    for (const int offset : {deep + size, deep - size}) {
        const BoundStatement step = pages.pageStatement(offset, size);
        const BoundStatement byOffset = ResultPages(condition).pageStatement(offset, size);
        QVERIFY2(step != byOffset, qPrintable(step.text));
        QCOMPARE(uidsOf(rowsOf(db, step)), uidsOf(rowsOf(db, byOffset)));
        const qint64 steps = stepsOf(db.path(), step);
        QVERIFY2(steps > 0 && steps < 4 * firstPage,
                 qPrintable(QStringLiteral("%1 steps at offset %2, %3 on the first page")
                                .arg(steps).arg(offset).arg(firstPage)));
    }
}

// Every step forward, every step back and every page read by its offset runs
// the same text with other values, so a connection prepares each once; the
// operator's model and the records' times are values, never text.
void tst_KeysetPaging::stepsRepeatOneStatement()
{
    FixtureDb db;
    const QString model = QStringLiteral("B'1");
    QVERIFY(db.addRecords(50, [&](int i) {
        return Record(todayAt(QTime(9, 0).addSecs(i / 3)), model);
    }));
    const RecordSelection selection = RecordSelection::production(
        Period(QDateTime(QDate::currentDate(), QTime(0, 0)),
               QDateTime(QDate::currentDate(), QTime(23, 59, 59)),
               ShiftHours(QTime(8, 0), QTime(20, 0))),
        model);
    const int size = 10;
    ResultPages pages(selection);
    QList<BoundStatement> forward;
    QList<BoundStatement> back;
    for (const int shown : {2 * size, 3 * size}) {
        pages.pageShown(shown, rowsOf(db, pages.pageStatement(shown, size)));
        forward << pages.pageStatement(shown + size, size);
        back << pages.pageStatement(shown - size, size);
    }
    const BoundStatement first = pages.pageStatement(0, size);
    const BoundStatement deep = ResultPages(selection).pageStatement(3 * size, size);
    for (const auto &[one, other] : {std::pair(forward.at(0), forward.at(1)),
                                     std::pair(back.at(0), back.at(1)), std::pair(first, deep)}) {
        QCOMPARE(one.text, other.text);
        QVERIFY(one.values != other.values);
        QVERIFY2(!one.text.contains(model) && !one.text.contains(QLatin1String("09:00")),
                 qPrintable(one.text));
    }
    QCOMPARE(uidsOf(rowsOf(db, forward.at(0))), uidsOf(rowsOf(db, deep)));
    QCOMPARE(uidsOf(rowsOf(db, deep)).size(), size);
}

void tst_KeysetPaging::pageBeyondTheCountHoldsNone_data()
{
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("oldest first") << false;
    QTest::newRow("newest first") << true;
}

// A page asked for past the records counted (the count is older than the
// request) shows none of them, never a record of another page.
void tst_KeysetPaging::pageBeyondTheCountHoldsNone()
{
    QFETCH(bool, newestFirst);
    FixtureDb db;
    QVERIFY(db.addRecords(30, [](int i) { return Record(todayAt(QTime(9, 0).addSecs(i))); }));
    const RecordSelection selection = RecordSelection::production(
        Period(QDateTime(QDate::currentDate(), QTime(0, 0)),
               QDateTime(QDate::currentDate(), QTime(23, 59, 59))));
    ResultPages pages(selection, newestFirst ? ResultPages::Order::NewestFirst
                                             : ResultPages::Order::OldestFirst);
    pages.setCounted(selection, 30);
    QCOMPARE(rowsOf(db, pages.pageStatement(40, 10)).rows.size(), 0);
}

QTEST_MAIN(tst_KeysetPaging)
#include "tst_keysetpaging.moc"
