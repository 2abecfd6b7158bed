/*
 * Keeps a running mean and M2, which add() and merge() update in place and standardDeviation()
 * turns into a spread without needing the values themselves.
 */
#include "quality/subgroupstats.h"

#include <algorithm>
#include <cmath>

void SubgroupStats::add(double value)
{
    // The first value must replace the initial 0, or positive values would never raise the
    // minimum.
    m_min = m_count == 0 ? value : std::min(m_min, value);
    m_max = m_count == 0 ? value : std::max(m_max, value);
    ++m_count;
    // delta uses the mean before the update, the last factor the mean after it. Adding 2 then 4
    // gives mean 3 and M2 = 2 · 1 = 2.
    const long double delta = value - m_mean;
    m_mean += delta / m_count;
    m_m2 += delta * (value - m_mean);
}

// Chan's formula: the merged M2 is both M2s plus delta² · n_a · n_b / n.
void SubgroupStats::merge(const SubgroupStats &other)
{
    if (other.isEmpty())
        return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    const long double na = m_count;
    const long double nb = other.m_count;
    const long double n = na + nb;
    const long double delta = other.m_mean - m_mean;
    m_mean += delta * nb / n;
    m_m2 += other.m_m2 + delta * delta * na * nb / n;
    m_count += other.m_count;
    m_min = std::min(m_min, other.m_min);
    m_max = std::max(m_max, other.m_max);
}

std::optional<double> SubgroupStats::standardDeviation() const
{
    if (m_count < 2)
        return std::nullopt;
    return double(std::sqrt(std::max(m_m2, 0.0L) / (m_count - 1)));
}
