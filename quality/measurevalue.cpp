/*
 * Turns a database cell into a finite double or nothing. Both of() overloads choose by the cell's
 * stored type: numbers are taken directly, and text goes through parse(). There isDecimal() first
 * checks the whole form, and only then does Qt convert it, so the accepted syntax is set here and
 * not by Qt.
 */
#include "quality/measurevalue.h"

#include "db/statementrows.h"

#include <QByteArray>
#include <QVariant>

#include <cctype>
#include <cmath>

namespace {

std::string_view trimmed(std::string_view text)
{
    // isspace() is undefined for negative values, which a plain char can have for bytes of UTF-8
    // beyond ASCII; hence the cast.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number of digits at the start of `text`, which are taken off it.
size_t takeDigits(std::string_view &text)
{
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    text.remove_prefix(digits);
    return digits;
}

// Takes one sign at most: of "+-5" it leaves "-5", where takeDigits() then finds no digit and the
// text is refused.
void takeSign(std::string_view &text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
}

} // namespace

std::optional<double> MeasureValue::of(const StatementRows &row, int column)
{
    switch (row.kind(column)) {
    case StatementRows::Kind::Integer:
        return double(row.integer(column));
    case StatementRows::Kind::Real: {
        const double value = row.real(column);
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    case StatementRows::Kind::Text:
        return parse(row.text(column));
    default:
        return std::nullopt;
    }
}

std::optional<double> MeasureValue::of(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.userType()) {
    case QMetaType::Double: {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    case QMetaType::QString: {
        // Kept in a variable because the view passed to parse() points into its bytes.
        const QByteArray text = value.toString().toUtf8();
        return parse(std::string_view(text.constData(), size_t(text.size())));
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> MeasureValue::parse(std::string_view text)
{
    text = trimmed(text);
    if (!isDecimal(text))
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray(text.data(), int(text.size())).toDouble(&ok);
    // A well-formed number can still be too large: "1e999" passes isDecimal() but has no finite
    // double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// [+-] digits [. digits] [e [+-] digits], with a digit before or after the point.
bool MeasureValue::isDecimal(std::string_view text)
{
    takeSign(text);
    // Counts digits on both sides of the point together, so "5." and ".5" pass and "." does not.
    size_t digits = takeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        digits += takeDigits(text);
    }
    if (digits == 0)
        return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        takeSign(text);
        // An exponent needs digits of its own: "1e" and "1e+" are refused.
        if (takeDigits(text) == 0)
            return false;
    }
    // Anything left over spoils the number: "12mm" still has "mm" here, while "1.2e3" is used up.
    return text.empty();
}
