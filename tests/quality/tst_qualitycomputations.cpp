// The quality page's computations without a database: the chart constants
// against their printed values, the exact merge of subgroups, the run rules
// on constructed series and the indices where σ is missing or zero.
#include "quality/capability.h"
#include "quality/chartconstants.h"
#include "quality/processestimate.h"
#include "quality/qualityanalysis.h"
#include "quality/qualityrequest.h"
#include "quality/runrules.h"
#include "quality/subgroupcsv.h"
#include "quality/subgroupstats.h"
#include "quality/tolerance.h"
#include "quality/xbarschart.h"

#include <QtTest>
#include <QTemporaryDir>

#include <cmath>

using Zones = QVector<std::optional<double>>;
using Hits = QVector<RunRules::Hit>;

Q_DECLARE_METATYPE(Zones)
Q_DECLARE_METATYPE(Hits)

namespace {

SubgroupStats statsOf(const QVector<double> &values)
{
    SubgroupStats stats;
    for (double value : values)
        stats.add(value);
    return stats;
}

Zones repeated(double zone, int times)
{
    return Zones(times, zone);
}

} // namespace

class TestQualityComputations : public QObject
{
    Q_OBJECT

private slots:
    void chartConstants_data();
    void chartConstants();
    void noConstantsBelowTwo();
    void mergeEqualsAddingAll_data();
    void mergeEqualsAddingAll();
    void runRules_data();
    void runRules();
    void indicesWithoutSpread_data();
    void indicesWithoutSpread();
    void limitsFollowSubgroupSize();
    void subgroupTableAsCsv();
};

// The constants as printed in the usual tables, to their four decimals.
void TestQualityComputations::chartConstants_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("c4");
    QTest::addColumn<double>("b3");
    QTest::addColumn<double>("b4");
    QTest::newRow("2") << 2 << 0.7979 << 0.0 << 3.267;
    QTest::newRow("3") << 3 << 0.8862 << 0.0 << 2.568;
    QTest::newRow("5") << 5 << 0.9400 << 0.0 << 2.089;
    QTest::newRow("6") << 6 << 0.9515 << 0.030 << 1.970;
    QTest::newRow("10") << 10 << 0.9727 << 0.284 << 1.716;
    QTest::newRow("25") << 25 << 0.9896 << 0.565 << 1.435;
}

void TestQualityComputations::chartConstants()
{
    QFETCH(int, n);
    QFETCH(double, c4);
    QFETCH(double, b3);
    QFETCH(double, b4);
    const ChartConstants constants(n);
    QVERIFY(constants.isDefined());
    QVERIFY(std::abs(*constants.c4() - c4) < 5e-5);
    QVERIFY(std::abs(*constants.b3() - b3) < 5e-4);
    QVERIFY(std::abs(*constants.b4() - b4) < 5e-4);
}

// A subgroup of one or none has no spread, so no S-chart constant.
void TestQualityComputations::noConstantsBelowTwo()
{
    for (int n : {0, 1}) {
        const ChartConstants constants(n);
        QVERIFY(!constants.isDefined());
        QVERIFY(!constants.b3());
        QVERIFY(!constants.b4());
    }
    // Very large subgroups stay finite and just below 1.
    const ChartConstants huge(1000000);
    QVERIFY(*huge.c4() < 1 && *huge.c4() > 0.99999);
}

void TestQualityComputations::mergeEqualsAddingAll_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("split");
    QTest::newRow("small values, uneven split") << 0.0 << 3;
    QTest::newRow("near 1e9, halves") << 1e9 << 50;
    QTest::newRow("near 1e9, one value apart") << 1e9 << 1;
    QTest::newRow("first part empty") << 432.0 << 0;
}

// Merged parts agree with all values added to one, and with a two-pass
// computation in long double.
void TestQualityComputations::mergeEqualsAddingAll()
{
    QFETCH(double, offset);
    QFETCH(int, split);
    QVector<double> values;
    for (int i = 0; i < 100; ++i)
        values << offset + (i * 37 % 11) * 0.25 - 1.3;
    SubgroupStats first = statsOf(values.mid(0, split));
    first.merge(statsOf(values.mid(split)));

    long double sum = 0;
    for (double value : values)
        sum += value;
    const long double mean = sum / values.size();
    long double m2 = 0;
    for (double value : values)
        m2 += (value - mean) * (value - mean);
    QCOMPARE(first.count(), qint64(values.size()));
    QVERIFY(std::abs(first.exactMean() - mean) <= 1e-12L * std::abs(mean) + 1e-15L);
    QVERIFY(std::abs(first.m2() - m2) <= 1e-9L * m2);
    QCOMPARE(first.min(), *std::min_element(values.begin(), values.end()));
    QCOMPARE(first.max(), *std::max_element(values.begin(), values.end()));
}

void TestQualityComputations::runRules_data()
{
    using Rule = RunRules::Rule;
    QTest::addColumn<Zones>("zones");
    QTest::addColumn<Hits>("hits");
    QTest::newRow("in control")
        << Zones{0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.2, -0.2, 2.9, -2.9} << Hits{};
    QTest::newRow("beyond 3σ either side, not on 3σ")
        << Zones{0, 3.5, 0, -3.2, 3.0} << Hits{{1, Rule::BeyondThree}, {3, Rule::BeyondThree}};
    QTest::newRow("2 of 3 beyond 2σ, each side")
        << Zones{2.5, 0, 2.1, -2.5, -2.1}
        << Hits{{2, Rule::TwoOfThree}, {4, Rule::TwoOfThree}};
    QTest::newRow("2 beyond 2σ on opposite sides") << Zones{2.5, -2.5, 0} << Hits{};
    QTest::newRow("2 beyond 2σ too far apart") << Zones{2.5, 0, 0, 2.5} << Hits{};
    QTest::newRow("4 of 5 beyond 1σ")
        << Zones{1.5, 1.2, 0.5, 1.1, 1.9} << Hits{{4, Rule::FourOfFive}};
    QTest::newRow("3 of 5 beyond 1σ") << Zones{1.5, 0.2, 0.5, 1.1, 1.9} << Hits{};
    QTest::newRow("8 in a row below") << repeated(-0.1, 8) << Hits{{7, Rule::EightInARow}};
    QTest::newRow("7 in a row") << repeated(0.1, 7) + Zones{-0.1} << Hits{};
    QTest::newRow("a point on the centre line breaks the run")
        << repeated(0.1, 4) + Zones{0} + repeated(0.1, 4) << Hits{};
    QTest::newRow("a point without limits breaks the run")
        << repeated(0.1, 4) + Zones{std::nullopt} + repeated(0.1, 4) << Hits{};
    QTest::newRow("a point beyond 3σ completes 2 of 3")
        << Zones{2.5, 3.5} << Hits{{1, Rule::BeyondThree}, {1, Rule::TwoOfThree}};
}

void TestQualityComputations::runRules()
{
    QFETCH(Zones, zones);
    QFETCH(Hits, hits);
    QCOMPARE(RunRules::find(zones), hits);
}

void TestQualityComputations::indicesWithoutSpread_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("toleranceSet");
    QTest::newRow("constant measure") << QVector<double>{432, 432, 432, 432} << true;
    QTest::newRow("one record") << QVector<double>{432} << true;
    QTest::newRow("no tolerance") << QVector<double>{431, 432, 433, 434} << false;
}

// Without a spread or a tolerance every index is absent, never inf or nan.
void TestQualityComputations::indicesWithoutSpread()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, toleranceSet);
    const ProcessEstimate estimate({statsOf(values)});
    const Capability capability(estimate, toleranceSet ? Tolerance(432, 430, 434) : Tolerance());
    QVERIFY(!capability.cp());
    QVERIFY(!capability.cpk());
    QVERIFY(!capability.pp());
    QVERIFY(!capability.ppk());
}

// Subgroups of different sizes get their own limits; a subgroup of one has
// X̄ limits but no S point; σ zero gives no limits at all.
void TestQualityComputations::limitsFollowSubgroupSize()
{
    const QVector<SubgroupStats> subgroups{statsOf({10, 12}), statsOf({11}),
                                           statsOf({9, 10, 11, 12, 13})};
    const XbarSChart chart(subgroups, 11, 2.0);
    const ControlPoint &pair = chart.points().at(0);
    QCOMPARE(*pair.meanUpper, 11 + 6 / std::sqrt(2.0));
    QCOMPARE(*pair.deviationUpper, *ChartConstants(2).b4() * *ChartConstants(2).c4() * 2);
    const ControlPoint &single = chart.points().at(1);
    QCOMPARE(*single.meanLower, 11 - 6.0);
    QVERIFY(!single.deviation && !single.deviationCentre);
    QCOMPARE(*chart.points().at(2).zone, 0.0);
    QCOMPARE(*chart.points().at(0).zone, 0.0);

    const XbarSChart flat(subgroups, 11, 0.0);
    for (const ControlPoint &point : flat.points())
        QVERIFY(!point.meanUpper && !point.zone && !point.deviationUpper);
}

// One line per subgroup with its figures, empty where a figure does not
// exist (the S of a subgroup of one), and the rules a subgroup broke.
void TestQualityComputations::subgroupTableAsCsv()
{
    QualityResult result;
    const QVector<QVector<double>> values{{10, 12}, {11}, {30, 31}, {11, 12}};
    for (int i = 0; i < values.size(); ++i) {
        QualitySubgroup subgroup;
        subgroup.firstTime = QStringLiteral("2024-05-06 0%1:00:00").arg(i);
        subgroup.lastTime = QStringLiteral("2024-05-06 0%1:59:59").arg(i);
        subgroup.stats = statsOf(values.at(i));
        subgroup.scored = 2;
        subgroup.belowThreshold = 1;
        result.subgroups << subgroup;
    }
    const QualityAnalysis analysis(result, Tolerance());
    QVERIFY(!analysis.hits().isEmpty());
    const QualityRequest request(Period(QDateTime(QDate(2024, 5, 6), QTime(0, 0)),
                                        QDateTime(QDate(2024, 5, 6), QTime(23, 59, 59))),
                                 QStringLiteral("A"), QualityMeasure(QualityMeasure::Diameter));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quality.csv"));
    QVERIFY(SubgroupCsv::write(path, request, analysis));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'),
                                                                          Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + values.size() + 2);
    const QStringList single = lines.at(3).split(QLatin1Char(','));
    QCOMPARE(single.size(), 11);
    QCOMPARE(single.at(2), QStringLiteral("1"));
    QCOMPARE(single.at(3), QStringLiteral("11"));
    QCOMPARE(single.at(4), QString());
    QCOMPARE(single.at(9), QStringLiteral("50"));
    QStringList rules;
    for (int i = 0; i < values.size(); ++i)
        rules << lines.at(2 + i).split(QLatin1Char(',')).last();
    QStringList expected;
    for (int i = 0; i < values.size(); ++i)
        expected << QString();
    for (const RunRules::Hit &hit : analysis.hits())
        expected[hit.point] += (expected[hit.point].isEmpty() ? QString() : QStringLiteral(" "))
            + QString::number(int(hit.rule));
    QCOMPARE(rules, expected);
    QVERIFY(rules.at(2).startsWith(QLatin1Char('1')));
}

QTEST_APPLESS_MAIN(TestQualityComputations)
#include "tst_qualitycomputations.moc"
