#pragma once

#include <QString>

// How the measured values of a production record are written, in the table
// and in the CSV file alike.
namespace RecordText {

// Fixed-point with three decimals.
QString decimal(double value);

// A match score (1 standing for 100 %) as a percentage with three decimals
// and "%"; a score that is not below the largest finite double counts as 0.
QString percent(double correlate);

// Room for what writeDecimal() and writePercent() write.
constexpr int ShortTextRoom = 24;

// decimal() and percent() without a QString, for the values of an everyday
// size (below 10^15 in magnitude): they write the same characters into
// `text`, which has ShortTextRoom bytes, and return how many. They return 0
// for any other value (an infinity, NaN, a huge number), whose text only
// decimal() and percent() write.
int writeDecimal(double value, char *text);
int writePercent(double correlate, char *text);

} // namespace RecordText
