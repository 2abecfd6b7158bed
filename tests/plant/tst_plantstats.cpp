// The window's statistics page over the plant's PostgreSQL against a real
// server: for a line shipped there and a period with partial first and last
// hours, the same table and hourly chart as the window over that line's file;
// all lines the sum of the lines; a shift over several days, with partial
// hours of its own, as over a file; the lines' shifts and the plant's models
// in the boxes; a server that stops.
#include "app/zrreport.h"
#include "jobs/job.h"
#include "stats/countcharts.h"
#include "stats/productionchart.h"
#include "stats/qreportwidget.h"
#include "stats/statisticspage.h"
#include "tests/support/fixturedb.h"
#include "tests/support/inifile.h"
#include "tests/support/modalanswer.h"
#include "tests/support/pageperiod.h"
#include "tests/support/plantcluster.h"
#include "tests/support/shippedlines.h"
#include "tests/support/startupread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Starts in the evening and ends in the morning: three whole days between.
const QString Start = QStringLiteral("2024-05-04 18:30:00");
const QString End = QStringLiteral("2024-05-08 07:15:00");
const QString NightShift = QStringLiteral("夜班");
const QString DayShift = QStringLiteral("早班");

// What the page shows of a result: "model=count" for every table row, the
// total last, and "hour=records" for every point of the production chart.
struct Shown
{
    QString title;
    QStringList rows;
    QStringList hours;
};

// A record every `secondsApart` from a day before the period to a day after
// it; every fourth is NG.
bool fillLine(FixtureDb &line, int secondsApart)
{
    const QDateTime first(QDate(2024, 5, 3), QTime(0, 3));
    const int records = 6 * 24 * 3600 / secondsApart;
    return line.addRecords(records, [&](int index) {
        return FixtureDb::Record(
            first.addSecs(qint64(index) * secondsApart).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
            index % 4 == 1 ? QStringLiteral("NG") : QStringLiteral("M%1").arg(index % 3));
    });
}

// The same, with the night shift and a day shift of `dayStart` to `dayEnd`
// in the line's shift table.
ShippedLines::Fill withShifts(int secondsApart, const QString &dayStart = QStringLiteral("08:30:00"),
                              const QString &dayEnd = QStringLiteral("17:45:00"))
{
    return [=](FixtureDb &line) {
        return fillLine(line, secondsApart)
            && line.addShift(NightShift, QStringLiteral("20:00:00"), QStringLiteral("08:00:00"), 0, 1) > 0
            && line.addShift(DayShift, dayStart, dayEnd) > 0;
    };
}

QStringList entriesOf(const QComboBox *box)
{
    QStringList entries;
    for (int index = 0; index < box->count(); ++index)
        entries << box->itemText(index);
    return entries;
}

QByteArray settingsFor(const QString &database)
{
    return "[General]\ndatabase=" + database.toUtf8() + '\n';
}

QStringList rowsOf(const QTableView *view)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString() + QLatin1Char('=')
                + model->index(row, 1).data().toString();
    return texts;
}

QStringList hoursOf(const ProductionChart *chart)
{
    QStringList texts;
    for (const QPointF &point : chart->series()->pointsVector())
        texts << QDateTime::fromMSecsSinceEpoch(qint64(point.x())).toString(QStringLiteral("MM-dd hh"))
                + QLatin1Char('=') + QString::number(qint64(point.y()));
    return texts;
}

// The "name=count" texts of `first` with the counts of `second` added, by name.
QStringList summed(const QStringList &first, const QStringList &second)
{
    QMap<QString, qint64> added;
    for (const QString &text : second)
        added[text.section(QLatin1Char('='), 0, -2)] += text.section(QLatin1Char('='), -1).toLongLong();
    QStringList sums;
    for (const QString &text : first) {
        const QString name = text.section(QLatin1Char('='), 0, -2);
        sums << name + QLatin1Char('=')
                + QString::number(text.section(QLatin1Char('='), -1).toLongLong() + added.take(name));
    }
    return added.isEmpty() ? sums : QStringList();
}

} // namespace

class tst_PlantStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lineAsItsFile_data();
    void lineAsItsFile();
    void allLinesHoldTheSum();
    void boxesOfferThePlantsShiftsAndModels();
    void stoppedServerKeepsTheCountsShown();

private:
    // The statistics page's result in the window over `database`, of `line`
    // where one is given, narrowed to `shift` where one is given.
    Shown count(const QString &database, const QString &line, const QString &shift) const;

    std::unique_ptr<PlantCluster> m_cluster;
    ShippedLines m_lines;
};

void tst_PlantStats::initTestCase()
{
    m_cluster = std::make_unique<PlantCluster>();
    QVERIFY2(m_cluster->isValid(), "run through scripts/pgcluster.sh run");
    qRegisterMetaType<Job::Outcome>();
}

void tst_PlantStats::init()
{
    QString problem;
    QVERIFY2(m_lines.ship(*m_cluster, withShifts(420), withShifts(660), problem),
             qPrintable(problem));
}

Shown tst_PlantStats::count(const QString &database, const QString &line,
                            const QString &shift) const
{
    const IniFile ini(settingsFor(database));
    zrReport window;
    auto *page = window.findChild<StatisticsPage *>();
    auto *shifts = window.findChild<QComboBox *>("comboBox_Banci_Calculate");
    // Over the plant the shifts come from the plant, once it is connected.
    if (database != m_lines.address()) {
        if (!startupRead(window))
            return {};
    } else if (!QTest::qWaitFor([&] { return shifts->findText(NightShift) > 0; }, 20000)) {
        return {};
    }
    if (!shift.isEmpty())
        shifts->setCurrentText(shift);
    // Set last: a shift chosen sets the period to its hours.
    setPagePeriod<StatisticsPage>(window, Start, End);
    if (!line.isEmpty()) {
        auto *lines = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line_Calculate"));
        if (!lines || !QTest::qWaitFor([&] { return lines->findData(line) > 0; }, 20000))
            return {};
        lines->setCurrentIndex(lines->findData(line));
    }
    auto *view = window.findChild<QReportWidget *>()->findChild<QTableView *>();
    window.findChild<QPushButton *>("pushButton_Checkdata_Calculate")->click();
    if (!QTest::qWaitFor([&] { return !page->isCounting() && view->model()
                                   && view->model()->rowCount() > 0; }, 20000))
        return {};
    return {window.findChild<QReportWidget *>()->findChild<QLabel *>()->text(), rowsOf(view),
            hoursOf(window.findChild<CountCharts *>()->productionChart())};
}

void tst_PlantStats::lineAsItsFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shift");

    QTest::newRow("line A") << QStringLiteral("A") << QString();
    QTest::newRow("line B") << QStringLiteral("B") << QString();
    QTest::newRow("line A, night shift") << QStringLiteral("A") << NightShift;
    QTest::newRow("line B, day shift") << QStringLiteral("B") << DayShift;
}

// The window over the plant, one line chosen, counts that line's records as
// the window over the line's own file counts them.
void tst_PlantStats::lineAsItsFile()
{
    QFETCH(QString, line);
    QFETCH(QString, shift);
    ModalAnswer answer;
    const Shown plant = count(m_lines.address(), line, shift);
    const FixtureDb &file = line == QLatin1String("A") ? m_lines.a() : m_lines.b();
    const Shown lineFile = count(file.path(), QString(), shift);
    QVERIFY(answer.seen().isEmpty());
    QVERIFY(lineFile.rows.size() > 2);
    QVERIFY(!lineFile.rows.last().endsWith(QLatin1String("=0")));
    QCOMPARE(plant.title, QStringLiteral("产线:%1 ").arg(line) + lineFile.title);
    QCOMPARE(plant.rows, lineFile.rows);
    QCOMPARE(plant.hours, lineFile.hours);
}

// All lines: every model's count, the total and every hour's records are
// the sum of the lines'.
void tst_PlantStats::allLinesHoldTheSum()
{
    ModalAnswer answer;
    const Shown all = count(m_lines.address(), QString(), QString());
    const Shown lineA = count(m_lines.a().path(), QString(), QString());
    const Shown lineB = count(m_lines.b().path(), QString(), QString());
    QVERIFY(answer.seen().isEmpty());
    QVERIFY(!lineA.rows.isEmpty() && !lineB.rows.isEmpty());
    QCOMPARE(all.title, lineA.title);
    QCOMPARE(all.rows, summed(lineA.rows, lineB.rows));
    QCOMPARE(all.hours, summed(lineA.hours, lineB.hours));
}

// Over all lines the shift box offers the shifts that every line has with
// the same hours, for one line that line's own, and the model box the
// models the plant has counted.
void tst_PlantStats::boxesOfferThePlantsShiftsAndModels()
{
    ShippedLines lines;
    QString problem;
    QVERIFY2(lines.ship(*m_cluster, withShifts(600), withShifts(900, QStringLiteral("07:00:00")), problem),
             qPrintable(problem));
    const IniFile ini(settingsFor(lines.address()));
    zrReport window;
    auto *shifts = window.findChild<QComboBox *>("comboBox_Banci_Calculate");
    const QString wholeDay = QStringLiteral("全天");
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(shifts), (QStringList{wholeDay, NightShift}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(window.findChild<QComboBox *>("comboBox_Model")),
                              (QStringList{QStringLiteral("全部"), QStringLiteral("M0"), QStringLiteral("M1"),
                                           QStringLiteral("M2"), QStringLiteral("NG")}),
                              20000);
    auto *lineBox = window.findChild<QComboBox *>(QStringLiteral("comboBox_Line_Calculate"));
    QTRY_VERIFY_WITH_TIMEOUT(lineBox->findData(QStringLiteral("B")) > 0, 20000);
    shifts->setCurrentText(NightShift);
    lineBox->setCurrentIndex(lineBox->findData(QStringLiteral("B")));
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(shifts), (QStringList{wholeDay, NightShift, DayShift}), 20000);
    QCOMPARE(shifts->currentText(), NightShift);
    shifts->setCurrentText(DayShift);
    // Line B's day shift starts at 07:00, line A's at 08:30.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("label_Time1_Count"))->text().right(8),
             QStringLiteral("07:00:00"));
    lineBox->setCurrentIndex(0);
    QTRY_COMPARE_WITH_TIMEOUT(entriesOf(shifts), (QStringList{wholeDay, NightShift}), 20000);
    QCOMPARE(shifts->currentText(), wholeDay);
}

// A server stopped between two runs: the run says what to do and the counts
// shown stay, never counts of 0; the run after the server is back counts again.
void tst_PlantStats::stoppedServerKeepsTheCountsShown()
{
    const IniFile ini(settingsFor(m_lines.address()));
    zrReport window;
    auto *page = window.findChild<StatisticsPage *>();
    setPagePeriod<StatisticsPage>(window, Start, End);
    auto *view = window.findChild<QReportWidget *>()->findChild<QTableView *>();
    auto *query = window.findChild<QPushButton *>("pushButton_Checkdata_Calculate");
    query->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting() && rowsOf(view).size() > 2, 20000);
    const QStringList counted = rowsOf(view);

    QVERIFY(m_cluster->stopServer());
    ModalAnswer answer;
    query->click();
    QTRY_VERIFY_WITH_TIMEOUT(!answer.seen().isEmpty(), 20000);
    const QString told = answer.seen().first().text;
    QVERIFY2(told.contains(QStringLiteral("下一次查询会重新连接"))
                 || told.contains(QStringLiteral("无法连接工厂数据库服务器")),
             qPrintable(told));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 20000);
    QCOMPARE(rowsOf(view), counted);

    QVERIFY(m_cluster->startServer());
    setPagePeriod<StatisticsPage>(window, QStringLiteral("2024-05-05 00:00:00"),
                                  QStringLiteral("2024-05-05 23:59:59"));
    query->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting() && rowsOf(view) != counted, 20000);
    QVERIFY(rowsOf(view).last().startsWith(QStringLiteral("总数=")));
    QCOMPARE(answer.seen().size(), 1);
}

QTEST_MAIN(tst_PlantStats)
#include "tst_plantstats.moc"
