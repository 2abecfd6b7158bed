// The quality page through the real window: a query shows the summary and
// the rule hits, and a hit's point on the chart or in the list opens the
// production page on that subgroup's records, its hour and its model only.
#include "quality/controlchart.h"
#include "quality/qualityanalysis.h"
#include "quality/qualitycharts.h"
#include "quality/qualitypage.h"
#include "stats/statisticspage.h"
#include "tests/browse/productioncontrols.h"
#include "tests/support/englishtexts.h"
#include "tests/support/fixturedb.h"
#include "tests/support/modalanswer.h"

#include <QtTest>
#include <QChartView>
#include <QListWidget>
#include <QProcess>
#include <QTableWidget>
#include <QXYSeries>

namespace {

const QDate Day(2024, 5, 6);

QString at(int hour, int minute)
{
    return QDateTime(Day, QTime(hour, minute)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

constexpr int OutlierHour = 12;

// Model A in five records every hour of the day, spread ±2 around 432 ± 0.3
// by turns, far above it at 12:00 only, so that only that hour breaks a
// rule; model B and NG in the same hours.
void fill(FixtureDb &db)
{
    QVERIFY(db.transaction([&] {
        for (int hour = 0; hour < 24; ++hour)
            for (int i = 0; i < 5; ++i) {
                FixtureDb::Record record(at(hour, i * 10));
                const double centre = hour == OutlierHour ? 438 : hour % 2 ? 432.3 : 431.7;
                record.diameter = centre + (i - 2);
                db.addRecord(record);
                db.addRecord({at(hour, i * 10 + 1), QStringLiteral("B")});
            }
        db.addRecord({at(OutlierHour, 55), QStringLiteral("NG")});
    }));
    QVERIFY(db.writeModels({"A", "B"}));
}

// What a poppler tool prints for `arguments`, empty when it failed.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

QString summaryValue(const QTableWidget *summary, const QString &name)
{
    for (int row = 0; row < summary->rowCount(); ++row)
        if (summary->item(row, 0)->text() == name)
            return summary->item(row, 1)->text();
    return QString();
}

// `hours` hourly subgroups of five values, each with a scored record.
QualityResult madeUpHours(int hours)
{
    QualityResult result;
    for (int hour = 0; hour < hours; ++hour) {
        QualitySubgroup subgroup;
        for (int i = 0; i < 5; ++i)
            subgroup.stats.add(432 + (hour + i) % 3);
        subgroup.scored = 1;
        result.subgroups << subgroup;
    }
    return result;
}

int pointsOf(const QtCharts::QChart *chart)
{
    return static_cast<const QtCharts::QXYSeries *>(chart->series().constFirst())->count();
}

} // namespace

class TestQualityPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void queryShowsSummaryAndHits();
    void hitOpensProductionRecords_data();
    void hitOpensProductionRecords();
    void reportHasQualityPage();
    void newerResultReplacesChartsStillWaiting();

private:
    void runQuery();

    std::unique_ptr<FixtureDb> m_db;
    std::unique_ptr<zrReport> m_window;
    std::unique_ptr<ProductionControls> m_production;
    QualityPage *m_page = nullptr;
};

void TestQualityPage::init()
{
    m_db = std::make_unique<FixtureDb>(QCoreApplication::applicationDirPath());
    fill(*m_db);
    m_window = std::make_unique<zrReport>();
    m_production = std::make_unique<ProductionControls>(*m_window);
    m_page = m_window->findChild<QualityPage *>(QStringLiteral("qualityPage"));
    QVERIFY(m_page);
}

void TestQualityPage::cleanup()
{
    m_production.reset();
    m_window.reset();
    m_db.reset();
}

void TestQualityPage::runQuery()
{
    auto *list = m_window->findChild<QListWidget *>(QStringLiteral("check_listWidget"));
    list->setCurrentRow(list->count() - 1);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("质量分析"));
    m_page->showPeriod(QDateTime(Day, QTime(0, 0)), QDateTime(Day, QTime(23, 59, 59)));
    m_window->findChild<QComboBox *>(QStringLiteral("qualityModel"))->setCurrentText(QStringLiteral("A"));
    m_window->findChild<QPushButton *>(QStringLiteral("qualityQuery"))->click();
    QTRY_VERIFY(m_page->analysisShown().has_value());
}

void TestQualityPage::queryShowsSummaryAndHits()
{
    runQuery();
    const auto *summary = m_window->findChild<QTableWidget *>(QStringLiteral("qualitySummary"));
    QCOMPARE(summaryValue(summary, QStringLiteral("记录数")), QStringLiteral("120"));
    QCOMPARE(summaryValue(summary, QStringLiteral("无效值")), QStringLiteral("0"));
    QCOMPARE(summaryValue(summary, QStringLiteral("子组数")), QStringLiteral("24"));
    // Without a tolerance the indices and the counts outside it are "—".
    QCOMPARE(summaryValue(summary, QStringLiteral("Cpk")), QStringLiteral("—"));
    QCOMPARE(summaryValue(summary, QStringLiteral("低于下限")), QStringLiteral("—"));
    const auto *hits = m_window->findChild<QListWidget *>(QStringLiteral("qualityHits"));
    QCOMPARE(hits->count(), 1);
    QCOMPARE(hits->item(0)->text(), at(OutlierHour, 0).left(16) + QStringLiteral("  超出 3σ"));
}

void TestQualityPage::hitOpensProductionRecords_data()
{
    QTest::addColumn<bool>("onChart");
    QTest::newRow("the hit's point on the X̄ chart") << true;
    QTest::newRow("the hit in the list") << false;
}

void TestQualityPage::hitOpensProductionRecords()
{
    QFETCH(bool, onChart);
    runQuery();
    m_window->resize(1280, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    if (onChart) {
        ControlChart *means = m_window->findChild<QualityCharts *>()->means();
        const QPointF hit(OutlierHour,
                           m_page->analysisShown()->chart().points().at(OutlierHour).mean);
        auto *view = qobject_cast<QtCharts::QChartView *>(means->scene()->views().first());
        const QPoint position = view->mapFromScene(means->mapToScene(means->mapToPosition(hit)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, position);
    } else {
        auto *hits = m_window->findChild<QListWidget *>(QStringLiteral("qualityHits"));
        hits->setCurrentRow(0);
        emit hits->itemActivated(hits->item(0));
    }
    QTRY_VERIFY(m_production->resultShown());
    QCOMPARE(m_production->count->text(), QStringLiteral("5"));
    QCOMPARE(m_production->column(1), (QStringList{"A", "A", "A", "A", "A"}));
    QCOMPARE(m_production->start->text(), at(OutlierHour, 0));
    QCOMPARE(m_production->end->text(), at(OutlierHour, 0).left(13) + QStringLiteral(":59:59"));
    QCOMPARE(m_production->model->currentText(), QStringLiteral("A"));
}

// The statistics page's PDF report gets a second page: the quality result
// shown, with its summary.
void TestQualityPage::reportHasQualityPage()
{
    runQuery();
    auto *statistics = m_window->findChild<StatisticsPage *>();
    statistics->showPeriod(QDateTime(Day, QTime(0, 0)), QDateTime(Day, QTime(23, 59, 59)));
    m_window->findChild<QPushButton *>(QStringLiteral("pushButton_Checkdata_Calculate"))->click();
    QTRY_VERIFY(!statistics->isCounting());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const EnglishTexts english;
    QVERIFY(english.installed);
    // The notice that the report is written is accepted.
    ModalAnswer answer;
    statistics->writeReport(path);
    QTRY_COMPARE_WITH_TIMEOUT(answer.seen().size(), 1, 60000);
    QVERIFY2(poppler(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression("Pages:\\s+2\\n")),
             qPrintable(path));
    const QString second = poppler(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), QStringLiteral("2"), path, QStringLiteral("-")});
    for (const QString &expected : {QStringLiteral("Quality: model A, Diameter"),
                                    QStringLiteral("Records 120"), QStringLiteral("Rule hits: 1")})
        QVERIFY2(second.contains(expected.normalized(QString::NormalizationForm_KC)), qPrintable(second));
}

// The charts are laid out one per turn, the last one too, and a result shown
// while an older one's charts are still waiting ends on every chart.
void TestQualityPage::newerResultReplacesChartsStillWaiting()
{
    auto *charts = m_window->findChild<QualityCharts *>();
    charts->showAnalysis(QualityAnalysis(madeUpHours(3), Tolerance()), Tolerance());
    charts->showAnalysis(QualityAnalysis(madeUpHours(7), Tolerance()), Tolerance());
    QTRY_COMPARE(pointsOf(charts->lowScores()), 7);
    for (const ControlChart *chart : {charts->means(), charts->deviations()})
        QCOMPARE(pointsOf(chart), 7);
}

QTEST_MAIN(TestQualityPage)
#include "tst_qualitypage.moc"
