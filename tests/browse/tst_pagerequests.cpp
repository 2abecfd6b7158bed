// What the pages ask of the database, through the real window: a shift over
// several days, a model named like the "all" entry, an export of the result
// shown while the station writes, an export pressed before the rows are
// there, and a page step after the file was replaced.
#include "app/zrreport.h"
#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "tests/browse/boundpicker.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/waiting.h"
#include "tests/support/writelock.h"
#include "stats/qreportwidget.h"
#include "stats/statisticspage.h"

#include <QtTest>
#include <QFile>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cstdio>

using namespace FixturePeriod;

namespace {

const QDate LastDay(2024, 5, 6);

QString stamp(int daysBefore, const QTime &time)
{
    return QDateTime(LastDay.addDays(-daysBefore), time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Records on three days: one in the day shift's hours and two outside them
// each day (in the night shift's), all inside 08:00 of the first day to 20:00
// of the last but the first day's 03:00 and the last day's 22:00.
bool addShiftDays(FixtureDb &db)
{
    db.addShift(QStringLiteral("早班"), QStringLiteral("08:00:00"), QStringLiteral("20:00:00"));
    db.addShift(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("08:00:00"));
    for (int day = 2; day >= 0; --day) {
        for (const QTime &time : {QTime(3, 0), QTime(9, 0), QTime(22, 0)}) {
            if (db.addRecord(FixtureDb::Record(stamp(day, time))) <= 0)
                return false;
        }
    }
    return true;
}

// The statistics' last row: the total.
QString statisticsTotal(zrReport &window)
{
    const QAbstractItemModel *model =
        window.findChild<QReportWidget *>()->findChild<QTableView *>()->model();
    return model && model->rowCount() > 0
        ? model->index(model->rowCount() - 1, 1).data().toString()
        : QString();
}

// The lines of an exported CSV file.
QStringList csvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The data rows of a production export: "number,time,…".
int csvRecords(const QStringList &lines)
{
    return lines.filter(QRegularExpression(QStringLiteral("^\\d+,\\d{4}-"))).size();
}

// Exports the page of `button` into a new file and returns its lines.
QStringList exportLines(QPushButton *button)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.csv"));
    ModalAnswer answer;
    answer.chooseFile(path).accept();
    button->click();
    waitForWaitedJobs();
    if (!QTest::qWaitFor([&answer] { return answer.seen().size() == 2; }))
        return {};
    return csvLines(path);
}

bool moveOver(const FixtureDb &from, const FixtureDb &to)
{
    return std::rename(QFile::encodeName(from.path()).constData(),
                       QFile::encodeName(to.path()).constData())
        == 0;
}

} // namespace

class tst_PageRequests : public QObject
{
    Q_OBJECT
private slots:
    void shiftOverSeveralDays_data();
    void shiftOverSeveralDays();
    void modelNamedLikeTheAllEntry_data();
    void modelNamedLikeTheAllEntry();
    void exportHoldsTheResultShown();
    void exportBeforeTheRowsAreThere_data();
    void exportBeforeTheRowsAreThere();
    void stepAfterTheFileWasReplaced();
};

void tst_PageRequests::shiftOverSeveralDays_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("caption");   // what the title says of the shift

    QTest::newRow("day shift") << "早班" << QTime(8, 0) << QTime(20, 0) << 3
                               << "每天早班 08:00:00-20:00:00";
    // Overnight: 20:00 of the first day to 08:00 of the last.
    QTest::newRow("night shift") << "夜班" << QTime(20, 0) << QTime(8, 0) << 4
                                 << "每天夜班 20:00:00-08:00:00";
    QTest::newRow("whole day") << "全天" << QTime(8, 0) << QTime(20, 0) << 7 << "";
}

// A shift chosen and the start moved days back: each day counts only the
// records in the shift's hours, in the count, its pages, its export and the
// statistics, and the title and the CSV headings say which shift.
void tst_PageRequests::shiftOverSeveralDays()
{
    QFETCH(QString, shift);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(int, records);
    QFETCH(QString, caption);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(addShiftDays(db));
    zrReport window;
    ProductionControls page(window);
    ModalAnswer answer;
    const QDateTime start(LastDay.addDays(-2), from);
    const QDateTime end(LastDay, to);
    page.shift->setCurrentText(shift);
    QCOMPARE(page.shift->currentText(), shift);
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set1_History"), start);
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set2_History"), end);
    page.pageSize->setText(QStringLiteral("2"));

    QVERIFY(page.runQuery());
    QCOMPARE(page.count->text(), QString::number(records));
    QVERIFY(page.title->text().endsWith(QStringLiteral("共%1条").arg(records)));
    QCOMPARE(page.title->text().contains(caption), true);
    QStringList times = page.column(0);
    while (page.next->isEnabled()) {
        const QString indicator = page.indicator->text();
        page.next->click();
        QTRY_VERIFY(page.indicator->text() != indicator && page.cell(0, 0) != times.last()
                    && !times.contains(page.cell(0, 0)));
        times += page.column(0);
    }
    QCOMPARE(times.size(), records);

    const QStringList lines = exportLines(window.findChild<QPushButton *>("pushButton_SaveHistory"));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), page.title->text());
    QCOMPARE(csvRecords(lines), records);

    window.findChild<QComboBox *>("comboBox_Banci_Calculate")->setCurrentText(shift);
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set1_Count"), start);
    pickBound(answer, window.findChild<QPushButton *>("pushButton_Set2_Count"), end);
    window.findChild<QPushButton *>("pushButton_Checkdata_Calculate")->click();
    QTRY_COMPARE(statisticsTotal(window), QString::number(records));
    const QStringList counted = exportLines(window.findChild<QPushButton *>("pushButton_SaveCalculate"));
    QVERIFY(!counted.isEmpty());
    QVERIFY2(counted.first().contains(caption), qPrintable(counted.first()));
}

void tst_PageRequests::modelNamedLikeTheAllEntry_data()
{
    QTest::addColumn<bool>("allEntry");
    QTest::addColumn<int>("records");

    QTest::newRow("the all entry") << true << 5;
    QTest::newRow("the model of that name") << false << 2;
}

// The "all models" entry is told by its data, not its text: a model named
// "全部" is a model like any other.
void tst_PageRequests::modelNamedLikeTheAllEntry()
{
    QFETCH(bool, allEntry);
    QFETCH(int, records);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(3, [](int i) { return FixtureDb::Record(timeAt(i), QStringLiteral("A")); }));
    QVERIFY(db.addRecords(2, [](int i) { return FixtureDb::Record(timeAt(10 + i), QStringLiteral("全部")); }));
    zrReport window;
    window.setModelList({QStringLiteral("A"), QStringLiteral("全部")});
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    ProductionControls page(window);
    const int index = allEntry ? 0 : page.model->count() - 1;
    QCOMPARE(page.model->itemText(index), QStringLiteral("全部"));
    page.model->setCurrentIndex(index);

    QVERIFY(page.runQuery());
    QCOMPARE(page.count->text(), QString::number(records));
}

// Records the station writes into the period after the query are neither
// counted in the heading nor exported under it.
void tst_PageRequests::exportHoldsTheResultShown()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(3, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    zrReport window;
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    QVERIFY(page.title->text().endsWith(QStringLiteral("共3条")));
    QVERIFY(db.addRecord(FixtureDb::Record(timeAt(1))) > 0);

    const QStringList lines = exportLines(window.findChild<QPushButton *>("pushButton_SaveHistory"));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), page.title->text());
    QCOMPARE(csvRecords(lines), 3);
    QVERIFY(lines.contains(QStringLiteral("总数,3")));
}

void tst_PageRequests::exportBeforeTheRowsAreThere_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("exportButton");

    QTest::newRow("production") << "pushButton_Checkdata" << "pushButton_SaveHistory";
    QTest::newRow("log") << "pushButton_Wandring" << "pushButton_SaveWaring";
}

// An export pressed while the page's query still waits for its rows says so;
// it never calls the result empty.
void tst_PageRequests::exportBeforeTheRowsAreThere()
{
    QFETCH(QString, query);
    QFETCH(QString, exportButton);

    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(3, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    db.addLog(1, QStringLiteral("alarm"), timeAt(0));
    zrReport window;
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    setPagePeriod<LogPage>(window, PeriodStart, PeriodEnd);
    ModalAnswer answer;
    {
        WriteLock lock(db);
        QVERIFY(lock.isLocked());
        window.findChild<QPushButton *>(query)->click();
        window.findChild<QPushButton *>(exportButton)->click();
        QTRY_COMPARE(answer.seen().size(), 1);
    }
    QCOMPARE(answer.seen().first().text, QStringLiteral("记录正在读取，请读取完成后再导出"));
    QVERIFY(waitForWaitedJobs());
}

// A step after the file was replaced shows the result of the new file from
// its first page: title, count, indicator and rows together.
void tst_PageRequests::stepAfterTheFileWasReplaced()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    QVERIFY(db.addRecords(120, [](int i) { return FixtureDb::Record(timeAt(i)); }));
    zrReport window;
    setPagePeriod<ProductionPage>(window, PeriodStart, PeriodEnd);
    ProductionControls page(window);
    QVERIFY(page.runQuery());
    page.next->click();
    QTRY_COMPARE(page.cell(0, 0), timeAt(50));

    FixtureDb other;
    QVERIFY(other.addRecords(30, [](int i) { return FixtureDb::Record(timeAt(i), QStringLiteral("B")); }));
    QVERIFY(moveOver(other, db));
    page.title->clear();
    page.next->click();
    QTRY_VERIFY(page.resultShown());
    QVERIFY(page.title->text().endsWith(QStringLiteral("共30条")));
    QCOMPARE(page.count->text(), QStringLiteral("30"));
    QCOMPARE(page.indicator->text(), QStringLiteral("第1页 共1页"));
    QCOMPARE(page.column(1).size(), 30);
    QCOMPARE(page.column(1).filter(QStringLiteral("B")).size(), 30);
    QCOMPARE(page.cell(0, 0), timeAt(0));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("数据库文件已更换，已重新打开"));
}

QTEST_MAIN(tst_PageRequests)
#include "tst_pagerequests.moc"
