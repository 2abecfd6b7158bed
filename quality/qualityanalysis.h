#pragma once

#include "quality/baseline.h"
#include "quality/capability.h"
#include "quality/processestimate.h"
#include "quality/qualityresult.h"
#include "quality/runrules.h"
#include "quality/tolerance.h"
#include "quality/xbarschart.h"

#include <optional>

// What the page shows of a quality run: the process estimate and indices of
// its subgroups, the X̄–S chart around the period's own centre and σ or a
// fixed baseline's, and the run rules' hits on it.
class QualityAnalysis
{
public:
    QualityAnalysis(const QualityResult &result, const Tolerance &tolerance,
                    const std::optional<Baseline> &baseline = std::nullopt);

    const QualityResult &result() const { return m_result; }
    const ProcessEstimate &estimate() const { return m_estimate; }
    const Capability &capability() const { return m_capability; }
    const XbarSChart &chart() const { return m_chart; }
    const QVector<RunRules::Hit> &hits() const { return m_hits; }

private:
    static QVector<SubgroupStats> statsOf(const QualityResult &result);
    XbarSChart chartOf(const std::optional<Baseline> &baseline) const;

    QualityResult m_result;
    QVector<SubgroupStats> m_subgroups;
    ProcessEstimate m_estimate;
    Capability m_capability;
    XbarSChart m_chart;
    QVector<RunRules::Hit> m_hits;
};
