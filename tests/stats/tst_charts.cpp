// The statistics page's charts: bars per model and the production over the
// period, drawn from the same counts as the table, also for awkward input.
#include "app/zrreport.h"
#include "db/databasesql.h"
#include "db/productioncounts.h"
#include "stats/countcharts.h"
#include "stats/modelchart.h"
#include "stats/productionchart.h"
#include "stats/qreportwidget.h"
#include "stats/statisticspage.h"
#include "tests/support/pageperiod.h"
#include "tests/support/fixturedb.h"
#include "tests/support/fixtureperiod.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QBarSet>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QValueAxis>

namespace {

using namespace FixturePeriod;
using Counted = QMap<QString, qint64>;

// Text that doesn't fit the format gives an invalid date-time, which is how the data rows express
// a missing bound.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// "label=records" for every bar, top to bottom.
QStringList bars(const ModelChart &chart)
{
    // labels() and records() are read as parallel lists: the same index means the same bar.
    QStringList texts;
    const QStringList labels = chart.labels();
    const QList<qint64> records = chart.records();
    for (int bar = 0; bar < labels.size(); ++bar)
        texts << labels.at(bar) + QLatin1Char('=') + QString::number(records.at(bar));
    return texts;
}

// "time=records" for every point of the production chart.
QStringList points(const ProductionChart &chart, const QString &format)
{
    // The points' x values are milliseconds since the epoch, turned into local time here.
    QStringList texts;
    for (const QPointF &point : chart.series()->pointsVector())
        texts << QDateTime::fromMSecsSinceEpoch(qint64(point.x())).toString(format)
                     + QLatin1Char('=') + QString::number(qint64(point.y()));
    return texts;
}

// Gives M001 one record, M002 two, and so on, so n models hold n(n+1)/2 records. The padding to
// three digits makes the order by name the same as the order by number.
Counted manyModels(int models)
{
    Counted counts;
    for (int model = 1; model <= models; ++model)
        counts.insert(QStringLiteral("M%1").arg(model, 3, 10, QLatin1Char('0')), model);
    return counts;
}

// Counts down, as the chart sorts the largest first; gives an empty list when `from` is below
// `to`.
QStringList repeatedBars(int from, int to)
{
    QStringList texts;
    for (int model = from; model >= to; --model)
        texts << QStringLiteral("M%1=%2").arg(model, 3, 10, QLatin1Char('0')).arg(model);
    return texts;
}

// A failed QVERIFY marks the test as failed but only leaves this helper; the calling test runs on.
void addRecords(FixtureDb &db, const QVariant &model, const QString &time, int count)
{
    QVERIFY(db.addRecords(count, [&](int) { return FixtureDb::Record(time, model); }));
}

// The statistics page of a window, with its table and charts.
struct Page
{
    explicit Page(zrReport &window)
        : query(window.findChild<QPushButton *>("pushButton_Checkdata_Calculate"))
        , start(window.findChild<QLabel *>("label_Time1_Count"))
        , end(window.findChild<QLabel *>("label_Time2_Count"))
        , view(window.findChild<QReportWidget *>()->findChild<QTableView *>())
        , charts(window.findChild<CountCharts *>("widget_Charts"))
    {
        // Done once the widgets are found, so a Page is ready for its query button to be clicked.
        setPagePeriod<StatisticsPage>(window, PeriodStart, PeriodEnd);
    }

    // "model=count" for every row of the table but the total.
    QStringList modelRows() const
    {
        // The last row is the total, hence `row + 1`. Before the first run the view may have no
        // model, which gives an empty list.
        QStringList texts;
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row + 1 < model->rowCount(); ++row)
            texts << model->index(row, 0).data().toString() + QLatin1Char('=')
                    + model->index(row, 1).data().toString();
        return texts;
    }
    // Needs a finished run: it reads the last row of the model without testing that there is one.
    qint64 tableTotal() const
    {
        const QAbstractItemModel *model = view->model();
        return model->index(model->rowCount() - 1, 1).data().toLongLong();
    }
    QLabel *note() const { return charts->findChild<QLabel *>(); }
    // isVisibleTo() asks whether the views would show if their parent did. The windows in these
    // tests are never shown, so isVisible() would be false throughout.
    bool chartsShown() const
    {
        const auto views = charts->findChildren<QtCharts::QChartView *>();
        return views.size() == 2 && views.at(0)->isVisibleTo(charts)
            && views.at(1)->isVisibleTo(charts);
    }

    QPushButton *query;
    QLabel *start;
    QLabel *end;
    QTableView *view;
    CountCharts *charts;
};

} // namespace

class tst_Charts : public QObject
{
    Q_OBJECT

private slots:
    void modelBars_data();
    void modelBars();
    void ngBarHasTheWarningColour();
    void shortChartGivesFewerBars();
    void recordAxisIsRound_data();
    void recordAxisIsRound();
    void production_data();
    void production();
    void timeStillToComeHasNoPoint_data();
    void timeStillToComeHasNoPoint();
    void othersBarStandsApart();
    void timeLabelsWhole_data();
    void timeLabelsWhole();
    void chartsHoldTheTableNumbers_data();
    void chartsHoldTheTableNumbers();
    void periodWithoutRecordsShowsANote();
    void failedRunKeepsTheChartsBefore();
};

void tst_Charts::modelBars_data()
{
    QTest::addColumn<Counted>("perModel");
    QTest::addColumn<QStringList>("expected");

    // NG gets a bar even when the counts don't hold it, with 0 records.
    QTest::newRow("largest first, NG with 0")
        << Counted{{"A", 2}, {"B", 5}, {"C", 1}} << QStringList{"B=5", "A=2", "C=1", "NG=0"};
    // Names are compared by character code, so capitals come before small letters: A, NG, b.
    QTest::newRow("equal counts by name")
        << Counted{{"b", 3}, {"NG", 3}, {"A", 3}} << QStringList{"A=3", "NG=3", "b=3"};
    QTest::newRow("empty and NULL names read as one label")
        << Counted{{"", 4}, {"A", 1}} << QStringList{"（无型号）=4", "A=1", "NG=0"};
    // A category axis holds each label once: names that read as another
    // bar's label get a number, so that every bar keeps its own.
    QTest::newRow("a model named as the empty name's label")
        << Counted{{"", 4}, {"（无型号）", 2}} << QStringList{"（无型号）=4", "（无型号） (2)=2", "NG=0"};
    Counted namedOthers = manyModels(500);
    namedOthers.insert("其他", 1000000);
    // Thirteen of the M models, 500 down to 488, fit beside the real model of that name. The
    // remaining 1 to 487 add up to 487 × 488 / 2 = 118828 in the folded bar, whose label gets the
    // number.
    QTest::newRow("a model named as the others' bar")
        << namedOthers
        << QStringList{"其他=1000000"} + repeatedBars(500, 500 - ModelChart::ShownModels + 3)
               + QStringList{"NG=0", "其他 (2)=" + QString::number((487 * 488) / 2)};
    // One model fewer than the limit still fits, because NG takes the last place; nothing is
    // folded.
    QTest::newRow("as many models as bars")
        << manyModels(ModelChart::ShownModels - 1)
        << repeatedBars(ModelChart::ShownModels - 1, 1) + QStringList{"NG=0"};
    // The largest keep their bars, NG keeps its own, the rest add up.
    const int others = (486 * 487) / 2;
    // The expected sum fixes the limit: 1 to 486 are folded, so 500 down to 487 keep bars of their
    // own, which is 14 models, with NG as the fifteenth and the folded bar on top of that.
    QTest::newRow("500 models")
        << manyModels(500)
        << repeatedBars(500, 500 - ModelChart::ShownModels + 2)
               + QStringList{"NG=0", "其他=" + QString::number(others)};
    Counted withNg = manyModels(500);
    withNg.insert("NG", 1);
    // NG's single record is among the smallest counts, yet it keeps its bar, and the folded sum is
    // the same as without it.
    QTest::newRow("500 models, a small NG")
        << withNg
        << repeatedBars(500, 500 - ModelChart::ShownModels + 2)
               + QStringList{"NG=1", "其他=" + QString::number(others)};
}

void tst_Charts::modelBars()
{
    QFETCH(Counted, perModel);
    QFETCH(QStringList, expected);
    ModelChart chart;
    chart.setCounts(perModel);
    QCOMPARE(bars(chart), expected);
    qint64 sum = 0;
    for (const qint64 records : chart.records())
        sum += records;
    qint64 total = 0;
    for (const qint64 records : perModel)
        total += records;
    // However models are renamed or folded, no record may be lost or counted twice.
    QCOMPARE(sum, total);
}

// The chart holds two bar sets over the same categories. A bar has its value in one set and 0 in
// the other, which is what gives NG a colour of its own.
void tst_Charts::ngBarHasTheWarningColour()
{
    ModelChart chart;
    chart.setCounts({{"A", 7}, {"NG", 3}, {"B", 1}});
    // NG stands in the middle of three, so index 1 means its bar whether the sets count from the
    // top or from the bottom.
    QCOMPARE(chart.labels(), (QStringList{"A", "NG", "B"}));
    QCOMPARE(chart.ngSet()->color(), ModelChart::warningColor());
    QCOMPARE(chart.modelSet()->color(), ModelChart::modelColor());
    QVERIFY(ModelChart::warningColor() != ModelChart::modelColor());
    // NG's bar is the warning set's only one.
    QCOMPARE(chart.ngSet()->at(1), 3.0);
    QCOMPARE(chart.modelSet()->at(1), 0.0);
    for (const int other : {0, 2}) {
        QCOMPARE(chart.ngSet()->at(other), 0.0);
        QVERIFY(chart.modelSet()->at(other) > 0);
    }
}

void tst_Charts::recordAxisIsRound_data()
{
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("interval");

    // In these rows the top is the first multiple of the interval that reaches the largest count,
    // in at most five steps: 7 gives 4 steps of 2 and ends at 8, and 1234 gives 3 steps of 500 and
    // ends at 1500.
    QTest::newRow("one record") << qint64(1) << 1.0 << 1.0;
    QTest::newRow("seven") << qint64(7) << 8.0 << 2.0;
    QTest::newRow("ten") << qint64(10) << 10.0 << 2.0;
    QTest::newRow("1234") << qint64(1234) << 1500.0 << 500.0;
    QTest::newRow("a million") << qint64(1000000) << 1000000.0 << 200000.0;
}

// The record axis ends on a round number in a few whole steps, also after a
// chart of far fewer records (its labels are laid out on every change).
void tst_Charts::recordAxisIsRound()
{
    QFETCH(qint64, largest);
    QFETCH(qreal, top);
    QFETCH(qreal, interval);
    // Created on the heap because the chart view takes ownership and deletes it.
    auto *chart = new ModelChart;
    QtCharts::QChartView view(chart);
    view.resize(400, 300);
    view.show();
    // The small count comes first so that the axis already has a range to be changed. grab()
    // forces a layout after each change.
    for (const qint64 records : {qint64(3), largest}) {
        chart->setCounts({{"A", records}});
        QVERIFY(!view.grab().isNull());
    }
    const auto *axis = qobject_cast<QtCharts::QValueAxis *>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QCOMPARE(axis->min(), 0.0);
    QCOMPARE(axis->max(), top);
    QCOMPARE(axis->tickInterval(), interval);
    // Only with dynamic ticks does the axis follow tickInterval; with fixed ticks it would go by
    // tickCount and the interval checked above would have no effect.
    QCOMPARE(axis->tickType(), QtCharts::QValueAxis::TicksDynamic);
}

void tst_Charts::production_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<Counted>("perHour");
    QTest::addColumn<bool>("hourly");
    QTest::addColumn<QStringList>("expected");

    // A bound exactly on the hour still opens its hour, so 08:00 to 12:00 gives five points.
    QTest::newRow("a shift, hours without records count 0")
        << "2024-05-06 08:00:00" << "2024-05-06 12:00:00"
        << Counted{{"2024-05-06 09", 3}, {"2024-05-06 11", 2}} << true
        << QStringList{"05-06 08=0", "05-06 09=3", "05-06 10=0", "05-06 11=2", "05-06 12=0"};
    // Hours cut by a bound are drawn as whole hours: 08:30 falls into the point at 08, 10:15 into
    // the one at 10.
    QTest::newRow("partial hours at both ends")
        << "2024-05-06 08:30:00" << "2024-05-06 10:15:00"
        << Counted{{"2024-05-06 08", 1}, {"2024-05-06 10", 4}} << true
        << QStringList{"05-06 08=1", "05-06 09=0", "05-06 10=4"};
    QTest::newRow("overnight shift")
        << "2024-05-06 22:00:00" << "2024-05-07 01:59:59"
        << Counted{{"2024-05-06 23", 5}, {"2024-05-07 01", 1}} << true
        << QStringList{"05-06 22=0", "05-06 23=5", "05-07 00=0", "05-07 01=1"};
    // Both ends included, 48 hours make 49 points. Hour 47 is 23:00 on the second day, where the
    // only records are.
    QStringList twoDays;
    for (int hour = 0; hour <= 48; ++hour)
        twoDays << QDateTime(QDate(2024, 5, 6), QTime(0, 0)).addSecs(hour * 3600)
                           .toString("MM-dd hh") + (hour == 47 ? "=9" : "=0");
    QTest::newRow("two days are still hours")
        << "2024-05-06 00:00:00" << "2024-05-08 00:00:00" << Counted{{"2024-05-07 23", 9}}
        << true << twoDays;
    // Exactly 48 hours are drawn by hour, one second more by day. The first day's 2 and 3 records
    // become one point of 5, placed at midnight.
    QTest::newRow("beyond two days, per day")
        << "2024-05-06 00:00:00" << "2024-05-08 00:00:01"
        << Counted{{"2024-05-06 01", 2}, {"2024-05-06 23", 3}, {"2024-05-08 00", 1}} << false
        << QStringList{"05-06 00=5", "05-07 00=0", "05-08 00=1"};
    // Without usable bounds there are no points, even though a count is given, and the step stays
    // at hours.
    QTest::newRow("no period") << "" << "" << Counted{{"2024-05-06 09", 3}} << true
                               << QStringList();
    QTest::newRow("end before start")
        << "2024-05-06 12:00:00" << "2024-05-06 08:00:00" << Counted{{"2024-05-06 09", 3}} << true
        << QStringList();
    QTest::newRow("days without records count 0")
        << "2024-04-29 12:00:00" << "2024-05-03 06:00:00"
        << Counted{{"2024-04-30 10", 7}, {"2024-05-02 13", 1}, {"2024-05-02 14", 1}} << false
        << QStringList{"04-29 00=0", "04-30 00=7", "05-01 00=0", "05-02 00=2", "05-03 00=0"};
    // The points run from the first day with records to the last, not over the whole period, which
    // would take more than 700,000 days. The 9th is inside the period but has no point either.
    QTest::newRow("from the year 1, the days with records")
        << "0001-01-01 00:00:00" << "2024-05-09 00:00:00"
        << Counted{{"2024-05-06 01", 2}, {"2024-05-08 23", 3}} << false
        << QStringList{"05-06 00=2", "05-07 00=0", "05-08 00=3"};
}

void tst_Charts::production()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(Counted, perHour);
    QFETCH(bool, hourly);
    QFETCH(QStringList, expected);
    ProductionChart chart;
    chart.setCounts(perHour, at(start), at(end));
    // The step is checked in the rows without points too, while the title is only checked where
    // something is drawn.
    QCOMPARE(chart.step() == ProductionChart::Step::Hour, hourly);
    QCOMPARE(points(chart, QStringLiteral("MM-dd hh")), expected);
    if (!expected.isEmpty())
        QCOMPARE(chart.title(), hourly ? QStringLiteral("每小时产量") : QStringLiteral("每日产量"));
}

void tst_Charts::timeStillToComeHasNoPoint_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("expected");

    // At 10:30 the hour from 10 to 11 isn't over, so the last point is 09.
    QTest::newRow("today's hours up to the one under way")
        << "2024-05-06 00:00:00" << "2024-05-06 23:59:59" << "2024-05-06 10:30:00"
        << QStringList{"00=0", "01=0", "02=0", "03=0", "04=0", "05=0", "06=0", "07=0", "08=4", "09=2"};
    // At exactly 10:00 the hour from 09 has ended and counts; the hour from 10 has only begun and
    // is left out.
    QTest::newRow("an hour just over")
        << "2024-05-06 08:00:00" << "2024-05-06 23:59:59" << "2024-05-06 10:00:00"
        << QStringList{"08=4", "09=2"};
    // Six days are drawn by day. The 6th is under way, so its six records don't appear.
    QTest::newRow("the days before today")
        << "2024-05-03 00:00:00" << "2024-05-08 23:59:59" << "2024-05-06 10:30:00"
        << QStringList{"03=0", "04=0", "05=0"};
    // The period ended before the given time, so its last hour is a true 0 and keeps its point.
    QTest::newRow("a period that is over")
        << "2024-05-06 08:00:00" << "2024-05-06 10:59:59" << "2024-05-07 00:00:00"
        << QStringList{"08=4", "09=2", "10=0"};
    QTest::newRow("a period still to come")
        << "2024-05-07 00:00:00" << "2024-05-07 23:59:59" << "2024-05-06 10:30:00"
        << QStringList();
}

// The hour or day under way and those to come have no point: the line
// never drops to 0 for them.
void tst_Charts::timeStillToComeHasNoPoint()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, now);
    QFETCH(QStringList, expected);
    const Counted counts{{"2024-05-06 08", 4}, {"2024-05-06 09", 2}};
    ProductionChart chart;
    // The fourth argument stands in for the current time, so the result doesn't depend on when the
    // test runs.
    chart.setCounts(counts, at(start), at(end), at(now));
    const QString format = chart.step() == ProductionChart::Step::Hour ? QStringLiteral("hh")
                                                                       : QStringLiteral("dd");
    QCOMPARE(points(chart, format), expected);
}

// The folded models' bar is grey and the record axis fits the named bars;
// the title gives the folded count where its bar runs past the axis.
void tst_Charts::othersBarStandsApart()
{
    ModelChart chart;
    Counted counts = manyModels(ModelChart::ShownModels - 2);
    for (int model = 0; model < 200; ++model)
        counts.insert(QStringLiteral("Z%1").arg(model, 3, 10, QLatin1Char('0')), 50);
    // The 14 named bars all go to Z models with 50 records each. Folded are the other 186 of them
    // and the 13 M models: 186 × 50 + 91 = 9391 records, far more than the longest named bar.
    chart.setCounts(counts);
    QCOMPARE(chart.labels().constLast(), QStringLiteral("其他"));
    const auto *axis = qobject_cast<QtCharts::QValueAxis *>(chart.axes(Qt::Horizontal).first());
    // Fitted to 9391, the axis would shrink the named bars of 50 to almost nothing, so it may end
    // below the folded bar but not below the first.
    QVERIFY(axis->max() < chart.records().constLast());
    QVERIFY(axis->max() >= chart.records().first());
    QVERIFY2(chart.title().contains(QString::number(chart.records().constLast())), qPrintable(chart.title()));
    QCOMPARE(chart.modelSet()->at(0), 0.0);   // the bottom bar, the others'
    // In a grey the colour parts are equal; red and blue are compared here.
    QCOMPARE(ModelChart::othersColor().red(), ModelChart::othersColor().blue());

    // Sixteen models on the same chart: 16 down to 3 keep their bars and 1 + 2 = 3 records are
    // folded. That bar fits the axis, so the title has to lose the number it had before.
    chart.setCounts(manyModels(ModelChart::ShownModels + 1));
    QCOMPARE(chart.labels().constLast(), QStringLiteral("其他"));
    QCOMPARE(chart.title(), QStringLiteral("各型号数量"));
}

void tst_Charts::timeLabelsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // The chart's width on a page of 1024 pixels at scale 1, of 1280 at 1.5
    // and of 1920 at 2, and narrower.
    for (const int width : {260, 420, 560, 700}) {
        // Each width is tried with three periods, so that ticks by hour and by day both meet a
        // narrow and a wide chart.
        const QByteArray name = QByteArray::number(width);
        QTest::newRow(name + " hours of a day") << width << "2024-05-06 00:00:00" << "2024-05-06 23:59:59";
        QTest::newRow(name + " hours of two days") << width << "2024-05-05 00:00:00" << "2024-05-06 23:59:59";
        QTest::newRow(name + " days of a month") << width << "2024-05-01 00:00:00" << "2024-05-31 23:59:59";
    }
}

// Every label of the time axis shows whole: none is elided, and each fits
// the room between two ticks.
void tst_Charts::timeLabelsWhole()
{
    QFETCH(int, width);
    QFETCH(QString, start);
    QFETCH(QString, end);
    auto *chart = new ProductionChart;
    QtCharts::QChartView view(chart);
    view.resize(width, 220);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The given time lies after all the periods, so no point is left out as still to come.
    chart->setCounts({{"2024-05-06 08", 4}}, at(start), at(end), at("2030-01-01 00:00:00"));
    // The plot area has no width until the first layout; the room per label can't be worked out
    // before that.
    QTRY_VERIFY(chart->plotArea().width() > 0);
    QCoreApplication::processEvents();

    const auto *axis = qobject_cast<QtCharts::QDateTimeAxis *>(chart->axes(Qt::Horizontal).first());
    const QFontMetricsF metrics(axis->labelsFont());
    const qint64 from = axis->min().toMSecsSinceEpoch();
    const qint64 to = axis->max().toMSecsSinceEpoch();
    // n ticks divide the plot's width into n − 1 gaps: 5 ticks on 400 pixels leave 100 for each
    // label.
    const qreal room = chart->plotArea().width() / (axis->tickCount() - 1);
    for (int tick = 0; tick < axis->tickCount(); ++tick) {
        // Works out the time at each tick from evenly spaced ticks between the ends of the axis.
        // It multiplies before dividing, so whole milliseconds aren't lost at every step.
        const QString label = QDateTime::fromMSecsSinceEpoch(from + (to - from) * tick / (axis->tickCount() - 1))
                                  .toString(axis->format());
        QVERIFY2(metrics.horizontalAdvance(label) <= room, qPrintable(label));
    }
    // Measuring alone doesn't show what was drawn, so the text items in the scene are searched for
    // the dots that Qt Charts puts at the end of a shortened label.
    for (const QGraphicsItem *item : view.scene()->items()) {
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item))
            QVERIFY2(!text->toPlainText().endsWith(QStringLiteral("...")), qPrintable(text->toPlainText()));
    }
}

void tst_Charts::chartsHoldTheTableNumbers_data()
{
    QTest::addColumn<QVariantList>("models");
    QTest::addColumn<QStringList>("bars");

    QTest::newRow("models and NG") << QVariantList{"A", "A", "NG", "B", "B", "B"}
                                   << QStringList{"B=3", "A=2", "NG=1"};
    // A NULL and an empty model name are different values in the database but have to share one
    // bar with 2 records.
    QTest::newRow("NULL and empty names")
        << QVariantList{QVariant(QVariant::String), QString(""), "A"}
        << QStringList{"（无型号）=2", "A=1", "NG=0"};
}

// One run fills table and charts: the same models with the same counts, and
// the production over the period adds up to the table's total.
void tst_Charts::chartsHoldTheTableNumbers()
{
    QFETCH(QVariantList, models);
    QFETCH(QStringList, bars);
    FixtureDb db(QCoreApplication::applicationDirPath());
    // One record an hour, so the production chart gets its counts in separate points.
    for (int index = 0; index < models.size(); ++index)
        addRecords(db, models.at(index), timeAt(index * 3600), 1);
    zrReport window;
    Page page(window);

    page.query->click();
    QTRY_VERIFY(page.chartsShown());
    // The local list has the same name as the helper function, hence the leading colons.
    QCOMPARE(::bars(*page.charts->modelChart()), bars);
    QStringList tableRows = page.modelRows();
    for (QString &row : tableRows) {
        // The table leaves an empty model name blank, so its row reads "=2"; the chart's label is
        // put in front to make the two comparable.
        if (row.startsWith(QLatin1Char('=')))
            row.prepend(ModelChart::label(QString()));
    }
    QStringList sortedBars = bars;
    // Both lists are sorted because only their content has to agree, not the order of rows and
    // bars. NG=0 is in the chart's list, so the table has to hold that row as well.
    tableRows.sort();
    sortedBars.sort();
    QCOMPARE(sortedBars, tableRows);

    const ProductionChart *production = page.charts->productionChart();
    QCOMPARE(production->step(), ProductionChart::Step::Hour);
    qint64 sum = 0;
    const QVector<QPointF> hours = production->series()->pointsVector();
    for (const QPointF &point : hours)
        sum += qint64(point.y());
    QCOMPARE(sum, page.tableTotal());
    QCOMPARE(hours.size(), 13); // 08:00 to 20:00
    QCOMPARE(qint64(hours.at(1).y()), 1); // the first record, at 09:00
}

void tst_Charts::periodWithoutRecordsShowsANote()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    // The records exist but lie before the page's period, so the note is about the period and not
    // about an empty database.
    addRecords(db, "A", QStringLiteral("2024-05-01 12:00:00"), 2);
    zrReport window;
    Page page(window);

    page.query->click();
    // The count runs in the background, so the note's text is waited for before its visibility is
    // checked.
    QTRY_COMPARE(page.note()->text(), CountCharts::emptyNote());
    QVERIFY(page.note()->isVisibleTo(page.charts));
    QVERIFY(!page.chartsShown());
}

// A run that could not read its counts leaves the charts as they were.
void tst_Charts::failedRunKeepsTheChartsBefore()
{
    FixtureDb db(QCoreApplication::applicationDirPath());
    addRecords(db, "A", timeAt(0), 2);
    addRecords(db, "NG", timeAt(60), 1);
    zrReport window;
    Page page(window);
    page.query->click();
    QTRY_VERIFY(page.chartsShown());
    const QStringList before = bars(*page.charts->modelChart());
    QCOMPARE(before, (QStringList{"A=2", "NG=1"}));

    // Were the second run to succeed, B would show up with 5 records; this makes an unnoticed
    // success visible.
    addRecords(db, "B", timeAt(120), 5);
    QSqlQuery lock(db.database());
    // An exclusive SQLite transaction keeps the page's own connection from reading until the
    // COMMIT.
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ModalAnswer answer;
    page.query->click();
    // The page's read first waits out the busy timeout before it fails, so the warning can't be
    // expected at once; four times that period leaves room for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(!answer.seen().isEmpty()
                                 && answer.seen().last().icon == QMessageBox::Warning,
                             4 * DataBaseSql::BusyTimeoutMs);
    // The lock may only be released once the run is over; earlier, a read still waiting could go
    // through and change the charts.
    QTRY_VERIFY(!window.findChild<StatisticsPage *>()->isCounting());
    QVERIFY(lock.exec(QStringLiteral("COMMIT")));
    QCOMPARE(bars(*page.charts->modelChart()), before);
    QVERIFY(page.chartsShown());
}

// A chart too short for every label gives fewer models a bar of their own,
// each band tall enough for its label; the bars still add up to the total.
void tst_Charts::shortChartGivesFewerBars()
{
    auto *chart = new ModelChart;
    QtCharts::QChartView view(chart);
    view.resize(400, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Twelve models and NG make 13 bars, which fit at this height, so nothing is folded yet.
    chart->setCounts(manyModels(12));
    QCOMPARE(chart->labels().size(), 13);

    view.resize(400, 200);
    // The bars are regrouped only after the resize has been laid out, so the smaller number is
    // waited for.
    QTRY_VERIFY2(chart->labels().size() < 13, qPrintable(chart->labels().join(QLatin1Char(' '))));
    QVERIFY(chart->labels().contains(QStringLiteral("其他")));
    QVERIFY(chart->labels().contains(QStringLiteral("NG")));
    const QList<qint64> records = chart->records();
    // 1 to 12 add up to 78 records, whichever models have been folded.
    QCOMPARE(std::accumulate(records.cbegin(), records.cend(), qint64(0)), qint64(12 * 13 / 2));
    const qreal labelHeight = QFontMetricsF(chart->axes(Qt::Vertical).first()->labelsFont()).height();
    // The plot's height divided by the number of bars is the height of one band, which must exceed
    // the label's height by at least 10 pixels.
    QTRY_VERIFY2(chart->plotArea().height() / chart->labels().size() >= labelHeight + 10,
                 qPrintable(QString::number(chart->plotArea().height())));
}

// Widgets and charts need a QApplication, which this macro creates.
QTEST_MAIN(tst_Charts)
#include "tst_charts.moc"
