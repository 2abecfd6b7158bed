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

} // namespace RecordText
