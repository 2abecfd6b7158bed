// RecordText's fixed-point forms: the same characters as Qt's own
// QString::number(value, 'f', 3) for every value, whether they are written
// by the short form or by Qt's formatter.
#include "db/recordtext.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The returned length delimits the text, so no terminating zero is relied on. Use this only for
// values in the short range, since for others writeDecimal() returns no positive length.
QString shortDecimal(double value)
{
    char text[RecordText::ShortTextRoom];
    return QString::fromLatin1(text, RecordText::writeDecimal(value, text));
}

} // namespace

class tst_RecordText : public QObject
{
    Q_OBJECT

private slots:
    void decimalAsQt_data();
    void decimalAsQt();
    void decimalOfManyValues();
    void percent_data();
    void percent();
};

void tst_RecordText::decimalAsQt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isShort");   // whether writeDecimal() writes it

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("negative zero") << -0.0 << true;
    QTest::newRow("just below zero") << -0.0001 << true;
    QTest::newRow("half a thousandth below zero") << -0.0005 << true;
    // 0.0625 is a sixteenth and exact in binary, so it is truly 62.5 thousandths and tests the
    // rule for ties, not an error of representation.
    QTest::newRow("exact half, up") << 0.0625 << true;
    QTest::newRow("exact half below zero") << -1.0625 << true;
    QTest::newRow("exact half, large") << 123456789012.0625 << true;
    QTest::newRow("nearly a half") << 0.0004999999999999999 << true;
    QTest::newRow("rounds up to the next unit") << 999.9995 << true;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << true;
    QTest::newRow("integer") << 560.0 << true;
    QTest::newRow("2^53 + 2") << 9007199254740994.0 << false;
    // Doubles of this size are 0.125 apart, so the value stored is 999999999999999.875, which
    // needs all three decimals.
    QTest::newRow("just below 10^15") << 999999999999999.9 << true;
    QTest::newRow("10^15") << 1e15 << false;
    QTest::newRow("-10^15") << -1e15 << false;
    QTest::newRow("10^300") << 1e300 << false;
    QTest::newRow("infinity") << inf << false;
    QTest::newRow("minus infinity") << -inf << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
}

void tst_RecordText::decimalAsQt()
{
    QFETCH(double, value);
    QFETCH(bool, isShort);
    const QString qt = QString::number(value, 'f', 3);
    QCOMPARE(RecordText::decimal(value), qt);
    char text[RecordText::ShortTextRoom];
    const int length = RecordText::writeDecimal(value, text);
    // A positive length is the sign that the short form was written; decimal() has to match Qt in
    // either case.
    QCOMPARE(length > 0, isShort);
    if (isShort)
        QCOMPARE(QString::fromLatin1(text, length), qt);
}

// Values of every magnitude of the short range, many of them at or next to
// a half thousandth, where rounding goes wrong first.
void tst_RecordText::decimalOfManyValues()
{
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    QRandomGenerator random(20240506);
    for (int i = 0; i < 200000; ++i) {
        // The exponent runs from -6 up to, but not including, 15.
        const double magnitude = std::pow(10.0, random.generateDouble() * 21 - 6);
        double value = random.bounded(magnitude);
        // For example, 2.3457 becomes 2345 / 1000 + 0.0005 = 2.3455, then moves to the
        // neighbouring double, downwards for odd i and upwards for even i.
        if (i % 3 == 0)   // a half thousandth, or the double next to one
            value = std::nextafter(std::floor(value * 1000) / 1000 + 0.0005, i % 2 ? 0.0 : 1e16);
        if (i % 5 == 0)
            value = -value;
        // Stepping to a neighbour may reach the limit, and shortDecimal() is only meant for values
        // below it.
        if (!(std::fabs(value) < 1e15))
            continue;
        const QString qt = QString::number(value, 'f', 3);
        // The message prints 17 significant digits, enough to identify the double exactly.
        if (shortDecimal(value) != qt)
            QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                 .arg(value, 0, 'g', 17).arg(shortDecimal(value), qt)));
    }
}

void tst_RecordText::percent_data()
{
    QTest::addColumn<double>("correlate");
    QTest::addColumn<QString>("text");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("score") << 0.9876 << "98.760%";
    QTest::newRow("exact half") << 0.000625 << "0.063%";
    QTest::newRow("one") << 1.0 << "100.000%";
    QTest::newRow("below zero") << -0.5 << "-50.000%";
    // Multiplied by 100 this is 10^15, the first value that writeDecimal() leaves to Qt's
    // formatter.
    QTest::newRow("huge") << 1e13 << "1000000000000000.000%";
    // Positive infinity and NaN give zero, but minus infinity keeps its own text, so the three
    // cannot be treated alike.
    QTest::newRow("infinity counts as 0") << inf << "0.000%";
    QTest::newRow("NaN counts as 0") << std::numeric_limits<double>::quiet_NaN() << "0.000%";
    QTest::newRow("minus infinity") << -inf << "-inf%";
}

void tst_RecordText::percent()
{
    QFETCH(double, correlate);
    QFETCH(QString, text);
    QCOMPARE(RecordText::percent(correlate), text);
    char written[RecordText::ShortTextRoom];
    // writePercent() may decline a value, and then only the text of percent() is checked.
    const int length = RecordText::writePercent(correlate, written);
    if (length > 0)
        QCOMPARE(QString::fromLatin1(written, length), text);
}

QTEST_GUILESS_MAIN(tst_RecordText)
#include "tst_recordtext.moc"
