/*
 * Derives everything the page shows from one result, all in the constructor: subgroups, estimate,
 * capability, chart and run rule hits.
 */
#include "quality/qualityanalysis.h"

// Each member is built from earlier ones, and they are initialised in the order the class declares
// them. chartOf() already reads m_subgroups and m_estimate, so both must stay declared before
// m_chart.
QualityAnalysis::QualityAnalysis(const QualityResult &result, const Tolerance &tolerance,
                                 const std::optional<Baseline> &baseline)
    : m_result(result)
    , m_subgroups(statsOf(result))
    , m_estimate(m_subgroups)
    , m_capability(m_estimate, tolerance)
    , m_chart(chartOf(baseline))
    , m_hits(RunRules::find(m_chart.zones()))
{
}

QVector<SubgroupStats> QualityAnalysis::statsOf(const QualityResult &result)
{
    QVector<SubgroupStats> stats;
    stats.reserve(result.subgroups.size());
    for (const QualitySubgroup &subgroup : result.subgroups)
        stats.append(subgroup.stats);
    return stats;
}

XbarSChart QualityAnalysis::chartOf(const std::optional<Baseline> &baseline) const
{
    if (baseline)
        return XbarSChart(m_subgroups, baseline->centre(), baseline->sigma());
    return XbarSChart(m_subgroups, m_estimate.overall().mean(), m_estimate.withinSigma());
}
