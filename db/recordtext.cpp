#include "db/recordtext.h"

#include <QLatin1Char>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr int Decimals = 3;
constexpr std::uint64_t Scale = 1000;   // 10^Decimals
// Below this magnitude the scaled value fits 64 bits with room to spare.
constexpr double ShortLimit = 1e15;

double scoreOf(double correlate)
{
    return correlate < std::numeric_limits<double>::max() ? correlate * 100 : 0;
}

// |value| * 1000 rounded to an integer, halves away from zero, as Qt's
// fixed-point form rounds the exact binary value. `value` is finite and
// below ShortLimit in magnitude.
std::uint64_t scaledMagnitude(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // value = mantissa * 2^shift exactly (IEEE 754 binary64).
    const int biasedExponent = int(bits >> 52) & 0x7ff;
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int shift = -1074;   // of a subnormal number
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t(1) << 52;
        shift = biasedExponent - 1075;
    }
    const std::uint64_t scaled = mantissa * Scale;   // below 2^63
    // Below 2^52 a double has binary places: the product is divided by 2^drop.
    static_assert(ShortLimit < 4503599627370496.0, "values of the short form are below 2^52");
    const int drop = -shift;
    if (drop >= 64)
        return 0;   // below half a thousandth
    // The bit below the last one kept tells whether the rest is half or more.
    return (scaled >> drop) + ((scaled >> (drop - 1)) & 1);
}

} // namespace

namespace RecordText {

QString decimal(double value)
{
    char text[ShortTextRoom];
    const int length = writeDecimal(value, text);
    if (length > 0)
        return QString::fromLatin1(text, length);
    return QString::number(value, 'f', Decimals);
}

QString percent(double correlate)
{
    return decimal(scoreOf(correlate)) + QLatin1Char('%');
}

int writeDecimal(double value, char *text)
{
    if (!(std::fabs(value) < ShortLimit))
        return 0;
    const std::uint64_t scaled = scaledMagnitude(value);
    char *end = text;
    // Qt writes a minus for every value below zero, even one that rounds to
    // 0.000, but not for zero itself, also when it carries the sign bit.
    if (value < 0)
        *end++ = '-';
    end = std::to_chars(end, text + ShortTextRoom, scaled / Scale).ptr;
    *end++ = '.';
    const auto thousandths = unsigned(scaled % Scale);
    *end++ = char('0' + thousandths / 100);
    *end++ = char('0' + thousandths / 10 % 10);
    *end++ = char('0' + thousandths % 10);
    return int(end - text);
}

int writePercent(double correlate, char *text)
{
    const int length = writeDecimal(scoreOf(correlate), text);
    if (length == 0)
        return 0;
    text[length] = '%';
    return length + 1;
}

} // namespace RecordText
