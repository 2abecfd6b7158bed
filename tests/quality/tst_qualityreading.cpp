// A quality run over a station's file: every figure equals a plain two-pass
// computation in long double over the same rows, whatever NULL, text or
// other models' records lie among them.
#include "db/detectdatadb.h"
#include "quality/chartconstants.h"
#include "quality/qualityanalysis.h"
#include "quality/qualitydata.h"
#include "quality/qualityrequest.h"
#include "tests/support/directjob.h"
#include "tests/support/fixturedb.h"

#include <QtTest>

#include <cmath>
#include <map>
#include <memory>

namespace {

// One stored record and the value it must count as (none: unusable).
struct Entry
{
    // Text as at() writes it, "2024-05-06 08:01:00". Its first 13 characters, date and hour, are
    // the key by which Oracle groups the values.
    QString time;
    QVariant stored;
    // Set by hand beside the stored form, so the expectation never rests on the conversion under
    // test. Oracle skips entries of other models before it looks here.
    std::optional<long double> value;
    QString model = QStringLiteral("A");
};

using Entries = QVector<Entry>;

const QDate Day(2024, 5, 6);

QString at(int hour, int minute = 0, int second = 0)
{
    // Seconds are added to midnight instead of building a QTime, because hours may pass 23: at(25)
    // gives 01:00:00 of the next day. The month-long fixture goes up to hour 719, which is 23:00
    // on 2024-06-04.
    return QDateTime(Day, QTime(0, 0)).addSecs(hour * 3600 + minute * 60 + second)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Entry usable(const QString &time, double value)
{
    // The same double goes to the database and, widened without loss, to the oracle, so both sides
    // start from equal numbers.
    return {time, value, value};
}

// Records of another model and of NG at the same times, with values that
// would show in any figure they leaked into.
Entries withOtherModels(Entries entries)
{
    // Taken before the loop, which appends to the same list. With a live size the added records
    // would be given companions of their own.
    const int count = entries.size();
    for (int i = 0; i < count; i += 3) {
        // Copying the time puts the foreign record into an hour that is being measured. The first
        // entry has companions too, so even a list of one record is tested against a leak.
        entries.append({entries.at(i).time, 1e6, std::nullopt, QStringLiteral("B")});
        entries.append({entries.at(i).time, -1e6, std::nullopt, QStringLiteral("NG")});
    }
    return entries;
}

// A plain computation of every figure: groups by hour, then two passes in
// long double over each group and over all values.
struct Oracle
{
    explicit Oracle(const Entries &entries)
    {
        // The map sorts its keys as text, which for this time format is order in time; the test
        // relies on that when it walks groups and chart points side by side. An hour with only
        // unusable records makes no group.
        for (const Entry &entry : entries) {
            if (entry.model != QLatin1String("A"))
                continue;
            ++records;
            if (entry.value)
                groups[entry.time.left(13)].push_back(*entry.value);
            else
                ++unusable;
        }
        std::vector<long double> all;
        for (const auto &group : groups)
            all.insert(all.end(), group.second.begin(), group.second.end());
        // For mixedValues() this is 7 usable and 5 unusable out of 12 records, in hours of 3, 3
        // and 1 values.
        usable = qint64(all.size());
        mean = meanOf(all);
        // One value has no deviation and would divide by zero, so 0 stands in here. Callers tell
        // it from a true zero by checking that usable is above 1.
        overallSigma = all.size() > 1 ? std::sqrt(m2Of(all, mean) / (all.size() - 1)) : 0;
        long double pooled = 0;
        for (const auto &group : groups) {
            // Deviations are taken from the hour's own mean, so a shift between hours widens
            // overallSigma but not withinSigma. Groups of 3, 3 and 1 values give 2 + 2 + 0 = 4
            // degrees of freedom. A group exists only once a value is pushed into it, so the
            // unsigned size() - 1 cannot wrap.
            pooled += m2Of(group.second, meanOf(group.second));
            freedom += group.second.size() - 1;
        }
        withinSigma = freedom > 0 ? std::sqrt(pooled / freedom) : 0;
    }

    static long double meanOf(const std::vector<long double> &values)
    {
        long double sum = 0;
        for (long double value : values)
            sum += value;
        // Needs at least one value: over an empty list this would be 0 / 0.
        return sum / values.size();
    }
    static long double m2Of(const std::vector<long double> &values, long double mean)
    {
        long double m2 = 0;
        for (long double value : values)
            m2 += (value - mean) * (value - mean);
        return m2;
    }
    // c4 by the gamma functions' recurrence Γ(x + 1) = x Γ(x), from Γ(1) = 1
    // and Γ(1/2) = √π.
    static long double c4(int n)
    {
        // The ratio is Γ(n/2) / Γ((n-1)/2), started at n = 2 for even n and at n = 3 for odd n.
        // Raising n by two multiplies it by m / (m - 1). For n = 4 it is 1/√π · 2/1 = 1.128, and
        // √(2/3) times that gives c4 = 0.921. n must be at least 2.
        long double ratio = n % 2 == 0 ? 1 / std::sqrt(3.14159265358979323846264338327950288L)
                                       : std::sqrt(3.14159265358979323846264338327950288L) / 2;
        for (int m = n % 2 == 0 ? 2 : 3; m < n; m += 2)
            ratio *= static_cast<long double>(m) / (m - 1);
        return std::sqrt(2.0L / (n - 1)) * ratio;
    }

    qint64 records = 0;
    qint64 unusable = 0;
    qint64 usable = 0;
    long double freedom = 0;
    std::map<QString, std::vector<long double>> groups;
    long double mean = 0;
    long double overallSigma = 0;
    long double withinSigma = 0;
};

bool agrees(double actual, long double expected)
{
    // The allowance is relative: 432 may be off by 4.3e-7, a σ of 0.5 by 5e-10. The tiny floor
    // leaves practically no room around an expected zero, and a NaN on either side fails.
    return std::abs(actual - expected) <= 1e-9L * std::max(std::abs(expected), 1e-300L);
}

// An index that has no value is absent: expected as 0 here.
bool agrees(const std::optional<double> &actual, long double expected)
{
    // Fits only figures that are positive whenever they exist, such as Cp and Pp. Cpk and Ppk fall
    // to zero or below once the mean reaches or passes a limit, so the test compares those
    // directly.
    return expected > 0 ? actual && agrees(*actual, expected) : !actual;
}

// A σ of zero is a value, an undefined one (fewer than two values) absent.
bool agreesSigma(const std::optional<double> &actual, long double expected, bool defined)
{
    // The flag is needed because the oracle holds 0 both for constant values and for too few
    // values.
    return defined ? actual && agrees(*actual, expected) : !actual;
}

Entries mixedValues()
{
    // Hour 08 keeps 430, 431.5 and 432, hour 09 keeps 433, 434 and 435.25, and hour 10 a single
    // 431. "431.5" counts although it is text, while "12mm" must not count as 12. Against limits
    // of 430.5 and 433.5, three values lie outside: 430, 434 and 435.25.
    return withOtherModels({usable(at(8, 1), 430), {at(8, 2), QVariant(), std::nullopt},
                            {at(8, 3), QStringLiteral("abc"), std::nullopt},
                            {at(8, 4), QStringLiteral("431.5"), 431.5},
                            {at(8, 5), QStringLiteral(""), std::nullopt},
                            {at(8, 6), QByteArray("\x01\x02", 2), std::nullopt},
                            usable(at(8, 59, 59), 432), usable(at(9, 0), 433),
                            usable(at(9, 10), 434), {at(9, 20), QStringLiteral("12mm"), std::nullopt},
                            usable(at(9, 30), 435.25), usable(at(10, 5), 431)});
}

Entries spread(int hours, int perHour, double offset, double noise, double drift = 0.01)
{
    Entries entries;
    for (int hour = 0; hour < hours; ++hour)
        for (int i = 0; i < perHour; ++i) {
            // The remainder runs from 0 to 16, so the noise factor stays within -1 to 1 and is the
            // same on every run. With offset 432 and noise 1, hour 0 starts at 431, and the third
            // record of hour 1 is 432 + 1 + 0.01 = 433.01.
            const double value = offset + noise * ((hour * 7 + i * 13) % 17 - 8) / 8.0 + hour * drift;
            // Integer division keeps the minute below 60, so the record stays in its hour. At 400
            // an hour several records share one stamp.
            entries.append(usable(at(hour, i * 60 / perHour), value));
        }
    return entries;
}

} // namespace

// QTest::addColumn and QFETCH carry Entries through QVariant, which needs this declaration, and it
// has to stand at global scope.
Q_DECLARE_METATYPE(Entries)

class TestQualityReading : public QObject
{
    Q_OBJECT

private slots:
    void oracle_data();
    void oracle();
    void textMeasure();
    void subgroupsOfRecords();
    void scoresAndNgShares();

private:
    QualityResult read(const Entries &entries, const QualityRequest &request);

    // Declared before m_db and therefore destroyed after it, so the file outlives the database
    // object opened on it.
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

void TestQualityReading::oracle_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<Tolerance>("tolerance");
    const Tolerance diameter(432, 430.5, 433.5);
    QTest::newRow("NULL, text and blob among numbers") << mixedValues() << diameter;
    QTest::newRow("one record") << withOtherModels({usable(at(9), 432)}) << diameter;
    // Without noise and drift both sigmas are a true zero: they are present, yet no index can be
    // formed from them.
    QTest::newRow("constant measure") << withOtherModels(spread(3, 4, 432, 0, 0)) << diameter;
    // The default drift of 0.01 an hour remains, so σ is zero within the hours but positive
    // overall: Pp exists and Cp does not.
    QTest::newRow("constant within each hour")
        << withOtherModels(spread(3, 4, 432, 0)) << diameter;
    // No hour has a second value, so there are no degrees of freedom and the within σ is absent,
    // while the overall σ is defined.
    QTest::newRow("subgroups of one") << withOtherModels(spread(6, 1, 432, 1)) << diameter;
    // Squares near 1e18 exceed what a double holds to the unit, so a variance taken from a plain
    // sum of squares would lose a spread of 0.75. Limits at ±0.5 leave records on both sides.
    QTest::newRow("near 1e9") << withOtherModels(spread(5, 20, 1e9, 0.75))
                              << Tolerance(1e9, 1e9 - 0.5, 1e9 + 0.5);
    QTest::newRow("a day of busy hours") << withOtherModels(spread(24, 400, 432, 1.2)) << diameter;
    QTest::newRow("no tolerance") << spread(4, 5, 432, 1) << Tolerance();
    // 720 hours of 139 records are 100,080. The drift is small so that it adds only about 0.2 by
    // the last hour.
    QTest::newRow("100,000 records over a month")
        << spread(30 * 24, 139, 432, 1.1, 0.0003) << diameter;
}

void TestQualityReading::oracle()
{
    QFETCH(Entries, entries);
    QFETCH(Tolerance, tolerance);
    // A month from the day: the largest fixture's span.
    QualityRequest request(Period(QDateTime(Day, QTime(0, 0)), QDateTime(Day.addDays(31), QTime(0, 0))),
                           QStringLiteral("A"), QualityMeasure(QualityMeasure::Diameter));
    request.setTolerance(tolerance);
    // The tolerance is given twice: through the request for the run and directly to the analysis
    // that forms the indices.
    const QualityAnalysis analysis(read(entries, request), tolerance);
    const Oracle oracle(entries);

    QCOMPARE(analysis.result().records, oracle.records);
    QCOMPARE(analysis.result().unusable, oracle.unusable);
    QCOMPARE(analysis.result().subgroups.size(), int(oracle.groups.size()));
    QVERIFY(agrees(analysis.estimate().overall().mean(), oracle.mean));
    QVERIFY(agreesSigma(analysis.estimate().overallSigma(), oracle.overallSigma,
                        oracle.usable > 1));
    QVERIFY(agreesSigma(analysis.estimate().withinSigma(), oracle.withinSigma,
                        oracle.freedom > 0));

    const Capability &indices = analysis.capability();
    const bool withTolerance = tolerance.isSet();
    const long double width = tolerance.upper() - tolerance.lower();
    // The distance from the mean to the closer limit. With a mean of 432.1 and limits of 430.5 and
    // 433.5 it is 1.4, not 1.6.
    const long double nearest = std::min(tolerance.upper() - oracle.mean,
                                         oracle.mean - tolerance.lower());
    const auto index = [&](long double value, long double sigma) {
        // The 0 is the mark for an absent index that agrees() expects. It also keeps a request
        // without tolerance from using width at all.
        return withTolerance && sigma > 0 ? value / sigma : 0;
    };
    QVERIFY(agrees(indices.cp(), index(width / 6, oracle.withinSigma)));
    QVERIFY(agrees(indices.pp(), index(width / 6, oracle.overallSigma)));
    if (withTolerance && oracle.withinSigma > 0)
        QVERIFY(agrees(*indices.cpk(), nearest / (3 * oracle.withinSigma)));
    if (withTolerance && oracle.overallSigma > 0)
        QVERIFY(agrees(*indices.ppk(), nearest / (3 * oracle.overallSigma)));
    // Reads as an implication: with a tolerance but no positive within σ, Cpk must be absent.
    QVERIFY(!withTolerance || oracle.withinSigma > 0 || !indices.cpk());

    qint64 outside = 0;
    int point = 0;
    for (const auto &group : oracle.groups) {
        // A value equal to a limit is inside. The comparison uses the stored values, not the
        // hour's mean.
        for (long double value : group.second)
            outside += withTolerance && (value < tolerance.lower() || value > tolerance.upper());
        // The index moves on before either continue below, so a skipped hour cannot shift the
        // hours after it against their points.
        const ControlPoint &charted = analysis.chart().points().at(point++);
        const int n = int(group.second.size());
        QCOMPARE(charted.count, qint64(n));
        QVERIFY(agrees(charted.mean, Oracle::meanOf(group.second)));
        // Covers both a constant measure and hours of one record each. Neither gives limits or
        // zones, though the point and its mean are still charted.
        if (oracle.withinSigma == 0) {
            QVERIFY(!charted.meanUpper && !charted.zone);
            continue;
        }
        // The limits depend on the hour's own count, so hours of 3 and of 1 records get limits of
        // different width around the same centre.
        const long double error = oracle.withinSigma / std::sqrt(static_cast<long double>(n));
        QVERIFY(agrees(*charted.meanUpper, oracle.mean + 3 * error));
        QVERIFY(agrees(*charted.meanLower, oracle.mean - 3 * error));
        // One value has no standard deviation, and c4(1) would divide by zero.
        if (n < 2)
            continue;
        const long double c4 = Oracle::c4(n);
        const long double s = std::sqrt(Oracle::m2Of(group.second, Oracle::meanOf(group.second)) / (n - 1));
        QVERIFY(agrees(*charted.deviation, s));
        QVERIFY(agrees(*charted.deviationCentre, c4 * oracle.withinSigma));
        // The standard deviation of s is σ√(1 - c4²). For n = 4 that makes the upper limit (0.921
        // + 3 · 0.389)σ, about 2.09σ.
        QVERIFY(agrees(*charted.deviationUpper,
                       (c4 + 3 * std::sqrt(1 - c4 * c4)) * oracle.withinSigma));
    }
    QCOMPARE(analysis.result().belowLower + analysis.result().aboveUpper, outside);
}

// The inspection time's column holds text: a number in text counts, any
// other text is unusable.
void TestQualityReading::textMeasure()
{
    // The first five count, as 1.25, 2.5, 10, 3 and -0.5. The other eight do not: hexadecimal,
    // infinity, a number too large for a double, an unfinished exponent and the like.
    const QVariantList stored{QStringLiteral("1.25"), QStringLiteral(" 2.5 "), QStringLiteral("1e1"),
                              3, QStringLiteral("-.5"), QStringLiteral("abc"), QStringLiteral(""),
                              QStringLiteral("0x10"), QStringLiteral("inf"), QStringLiteral("1e999"),
                              QStringLiteral("1.2.3"), QStringLiteral("5e"), QVariant()};
    Entries entries;
    // One minute apart, all thirteen fall into hour 09 and make one subgroup. The value stays
    // unset even for usable texts, since no Oracle is built here.
    for (int i = 0; i < stored.size(); ++i)
        entries.append({at(9, i), stored.at(i), std::nullopt});
    const QualityRequest request(Period(QDateTime(Day, QTime(0, 0)), QDateTime(Day, QTime(23, 59))),
                                 QStringLiteral("A"), QualityMeasure(QualityMeasure::InspectionTime));
    const QualityResult result = read(entries, request);
    QCOMPARE(result.records, qint64(stored.size()));
    QCOMPARE(result.unusable, qint64(stored.size() - 5));
    QCOMPARE(result.subgroups.size(), 1);
    const SubgroupStats &values = result.subgroups.at(0).stats;
    QCOMPARE(values.count(), qint64(5));
    QCOMPARE(values.mean(), (1.25 + 2.5 + 10 + 3 - 0.5) / 5);
    QCOMPARE(values.min(), -0.5);
    QCOMPARE(values.max(), 10.0);
}

// Subgroups of a number of records follow the records' times, not the order
// they were written in; the last one holds what is left.
void TestQualityReading::subgroupsOfRecords()
{
    // In order of time the values are 1, 2, 3, 4, then 5 and 7. The first four average 2.5. The
    // second subgroup runs from 09:05 to 11:00, so it crosses hours, and the NULL at 09:06 adds to
    // unusable but not to its count.
    const Entries entries = withOtherModels({usable(at(9, 5), 5), usable(at(9, 1), 1),
                                             usable(at(9, 3), 3), usable(at(11, 0), 7),
                                             usable(at(9, 2), 2), usable(at(9, 4), 4),
                                             {at(9, 6), QVariant(), std::nullopt}});
    QualityRequest request(Period(QDateTime(Day, QTime(0, 0)), QDateTime(Day, QTime(23, 59))),
                           QStringLiteral("A"), QualityMeasure(QualityMeasure::Diameter));
    request.setSubgroupSize(4);
    const QualityResult result = read(entries, request);
    QCOMPARE(result.subgroups.size(), 2);
    QCOMPARE(result.subgroups.at(0).stats.mean(), 2.5);
    QCOMPARE(result.subgroups.at(0).firstTime, at(9, 1));
    QCOMPARE(result.subgroups.at(0).lastTime, at(9, 4));
    QCOMPARE(result.subgroups.at(1).stats.count(), qint64(2));
    QCOMPARE(result.subgroups.at(1).lastTime, at(11, 0));
    QCOMPARE(result.unusable, qint64(1));
}

// The match score share under the threshold is the model's, the NG share
// every model's, per hour.
void TestQualityReading::scoresAndNgShares()
{
    // Built here rather than through read(), which fills in the measure but no match score.
    m_fixture = std::make_unique<FixtureDb>();
    // NULL and "x" are no scores, which leaves three scored. Only 0.79 is under the request's
    // default threshold; 0.8 is not.
    const QVector<QVariant> scores{0.79, 0.8, 0.95, QVariant(), QStringLiteral("x")};
    for (int i = 0; i < scores.size(); ++i) {
        FixtureDb::Record record(at(9, i));
        record.correlate = scores.at(i);
        m_fixture->addRecord(record);
    }
    // Hour 09 now holds five scored or unscored records and one NG, 6 in all. Hour 10 has an NG
    // and a B record but none of the model's, so it gets an NG share of 1 in 2 and no subgroup.
    m_fixture->addRecord({at(9, 30), QStringLiteral("NG")});
    m_fixture->addRecord({at(10, 0), QStringLiteral("NG")});
    m_fixture->addRecord({at(10, 1), QStringLiteral("B")});
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
    const QualityRequest request(Period(QDateTime(Day, QTime(0, 0)), QDateTime(Day, QTime(23, 59))),
                                 QStringLiteral("A"), QualityMeasure(QualityMeasure::Diameter));
    QualityData work(request);
    DirectJob job(m_db.get());
    const QualityResult result = job.run(work);
    QVERIFY(!job.failed);
    QCOMPARE(result.subgroups.size(), 1);
    QCOMPARE(result.subgroups.at(0).scored, qint64(3));
    QCOMPARE(result.subgroups.at(0).belowThreshold, qint64(1));
    QCOMPARE(result.ngShares.size(), 2);
    QCOMPARE(result.ngShares.at(0).hour, at(9).left(13));
    QCOMPARE(result.ngShares.at(0).records, qint64(6));
    QCOMPARE(result.ngShares.at(0).ng, qint64(1));
    QCOMPARE(result.ngShares.at(1).records, qint64(2));
    QCOMPARE(result.ngShares.at(1).ng, qint64(1));
}

QualityResult TestQualityReading::read(const Entries &entries, const QualityRequest &request)
{
    // The earlier database object goes before the fixture it was opened on is replaced.
    m_db.reset();
    m_fixture = std::make_unique<FixtureDb>();
    // The measure decides which field takes the stored value, so one fixture builder serves both
    // the numeric and the text column.
    const QString column = request.measure().column();
    // One transaction for the whole list: SQLite otherwise commits after every insert, which would
    // make the 100,000 records very slow.
    m_fixture->transaction([&] {
        for (const Entry &entry : entries) {
            FixtureDb::Record record(entry.time, entry.model);
            (column == QLatin1String("detecttime") ? record.detecttime : record.diameter) =
                entry.stored;
            m_fixture->addRecord(record);
        }
    });
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    // An empty result has no records, so the callers' comparison of counts fails instead of
    // passing unnoticed.
    if (!m_db->openDataBase())
        return QualityResult();
    QualityData work(request);
    DirectJob job(m_db.get());
    const QualityResult result = job.run(work);
    if (job.failed)
        qWarning() << job.failure;
    return result;
}

QTEST_GUILESS_MAIN(TestQualityReading)
#include "tst_qualityreading.moc"
