#pragma once

#include <optional>
#include <string_view>

class QVariant;
class StatementRows;

// A measure's stored value as a number, or none when it is unusable. The
// station's columns keep what was written: an integer or real is its value;
// a text is a value only when all of it, spaces around it aside, is a
// decimal number ("12", "-0.5", "1.2e3"): the inspection time's column holds
// text, so numbers in text must count. NULL, a blob, any other text
// ("", "abc", "12mm", "0x1F", "inf") and a number too large for a double are
// unusable, counted as such and never taken as 0.
class MeasureValue
{
public:
    static std::optional<double> of(const StatementRows &row, int column);
    // The same of a value as the plant's driver gives it: a number of the
    // plant's column as stored, a text (the inspection time) as parse() reads it.
    static std::optional<double> of(const QVariant &value);
    static std::optional<double> parse(std::string_view text);

private:
    static bool isDecimal(std::string_view text);
};
