/*
 * Computes the four indices once, in the constructor, from two formulas: spread() compares the
 * tolerance's width with σ, centring() the mean's distance to the nearer limit. Each is called
 * with the within-subgroup and the overall σ, and usable() guards both.
 */
#include "quality/capability.h"

#include "quality/processestimate.h"
#include "quality/tolerance.h"

#include <algorithm>

namespace {

bool usable(const Tolerance &tolerance, std::optional<double> sigma)
{
    return tolerance.isSet() && sigma && *sigma > 0;
}

} // namespace

Capability::Capability(const ProcessEstimate &estimate, const Tolerance &tolerance)
{
    if (estimate.overall().isEmpty())
        return;
    // The mean in long double: near 1e9 the distance to a close limit
    // would lose its digits in a double.
    const long double mean = estimate.overall().exactMean();
    m_cp = spread(tolerance, estimate.withinSigma());
    m_cpk = centring(tolerance, mean, estimate.withinSigma());
    m_pp = spread(tolerance, estimate.overallSigma());
    m_ppk = centring(tolerance, mean, estimate.overallSigma());
}

std::optional<double> Capability::spread(const Tolerance &tolerance, std::optional<double> sigma)
{
    if (!usable(tolerance, sigma))
        return std::nullopt;
    return (tolerance.upper() - tolerance.lower()) / (6 * *sigma);
}

std::optional<double> Capability::centring(const Tolerance &tolerance, long double mean,
                                           std::optional<double> sigma)
{
    if (!usable(tolerance, sigma))
        return std::nullopt;
    // With limits 4 and 10, mean 8 and σ 0.5 the nearer distance is 2, so the result is 2 / 1.5 ≈
    // 1.33, where spread() gives 2. A mean outside the limits gives a negative index.
    const long double nearest = std::min(tolerance.upper() - mean, mean - tolerance.lower());
    return double(nearest / (3 * *sigma));
}
