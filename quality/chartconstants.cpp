#include "quality/chartconstants.h"

#include <algorithm>
#include <cmath>

namespace {

// The gamma functions' ratio through their logarithms, which stay finite
// for subgroups of any size.
std::optional<double> c4Of(long long n)
{
    if (n < 2)
        return std::nullopt;
    const long double m = n;
    const long double ratio = std::exp(std::lgamma(m / 2) - std::lgamma((m - 1) / 2));
    return double(std::sqrt(2 / (m - 1)) * ratio);
}

} // namespace

ChartConstants::ChartConstants(long long n)
    : m_c4(c4Of(n))
{
}

std::optional<double> ChartConstants::b3() const
{
    if (!m_c4)
        return std::nullopt;
    return std::max(0.0, 1 - 3 * std::sqrt(1 - *m_c4 * *m_c4) / *m_c4);
}

std::optional<double> ChartConstants::b4() const
{
    if (!m_c4)
        return std::nullopt;
    return 1 + 3 * std::sqrt(1 - *m_c4 * *m_c4) / *m_c4;
}
