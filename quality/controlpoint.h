#pragma once

#include <optional>

// One subgroup on an X̄–S chart: its mean and standard deviation with the
// limits for its own size, and its mean's distance from the centre line in
// standard errors (σ/√n), which the run rules read. The S values and the
// distance are absent where they do not exist (a subgroup of one, σ zero or
// unknown).
struct ControlPoint
{
    long long count = 0;
    double mean = 0;
    std::optional<double> meanLower;
    std::optional<double> meanUpper;
    std::optional<double> deviation;
    std::optional<double> deviationCentre;
    std::optional<double> deviationLower;
    std::optional<double> deviationUpper;
    std::optional<double> zone;
};
