/*
 * Merges the subgroups into one overall statistic and separately pools the spread inside them.
 */
#include "quality/processestimate.h"

#include <algorithm>
#include <cmath>

ProcessEstimate::ProcessEstimate(const QVector<SubgroupStats> &subgroups)
{
    for (const SubgroupStats &subgroup : subgroups) {
        m_overall.merge(subgroup);
        if (subgroup.count() > 1) {
            m_pooledM2 += subgroup.m2();
            m_degreesOfFreedom += subgroup.count() - 1;
        }
    }
}

std::optional<double> ProcessEstimate::withinSigma() const
{
    // No subgroup had two values, so there is no spread to pool.
    if (m_degreesOfFreedom == 0)
        return std::nullopt;
    // Rounding could leave the sum slightly below 0.
    return double(std::sqrt(std::max(m_pooledM2, 0.0L) / m_degreesOfFreedom));
}
