#pragma once

#include "quality/subgroupstats.h"

#include <QVector>

#include <optional>

// What the subgroups of a period say about the process: all their values
// merged (the mean and the overall standard deviation), and the
// within-subgroup standard deviation, pooled from the subgroups:
// σ_within = √(Σ M2_i / Σ (n_i − 1)). The pooled s weighs every subgroup by
// its degrees of freedom, so subgroups of different sizes count fairly;
// subgroups of one add nothing to it.
class ProcessEstimate
{
public:
    ProcessEstimate() = default;
    explicit ProcessEstimate(const QVector<SubgroupStats> &subgroups);

    const SubgroupStats &overall() const { return m_overall; }
    std::optional<double> overallSigma() const { return m_overall.standardDeviation(); }
    std::optional<double> withinSigma() const;

private:
    SubgroupStats m_overall;
    long double m_pooledM2 = 0;
    qint64 m_degreesOfFreedom = 0;
};
