#pragma once

#include "quality/controlpoint.h"
#include "quality/subgroupstats.h"

#include <QVector>

#include <optional>

// The points of an X̄–S chart of subgroups around a centre and a
// within-subgroup σ (the period's own or a saved baseline's). Each point has
// the limits of its own subgroup size, so subgroups of different sizes are
// charted side by side: X̄ limits centre ± 3σ/√n, S centre c4·σ and limits
// B3·c4·σ and B4·c4·σ.
class XbarSChart
{
public:
    XbarSChart() = default;
    XbarSChart(const QVector<SubgroupStats> &subgroups, double centre, std::optional<double> sigma);

    double centre() const { return m_centre; }
    std::optional<double> sigma() const { return m_sigma; }
    const QVector<ControlPoint> &points() const { return m_points; }
    // The points' distances from the centre line, for the run rules.
    QVector<std::optional<double>> zones() const;

private:
    ControlPoint pointOf(const SubgroupStats &subgroup) const;

    double m_centre = 0;
    std::optional<double> m_sigma;
    QVector<ControlPoint> m_points;
};
