/*
 * Turns each subgroup's statistics into a control point, all in the constructor, from one given
 * centre and σ. zones() then hands out the points' distances in standard errors, in subgroup
 * order, with absent ones kept so that indexes still match.
 */
#include "quality/xbarschart.h"

#include "quality/chartconstants.h"

#include <cmath>

XbarSChart::XbarSChart(const QVector<SubgroupStats> &subgroups, double centre,
                       std::optional<double> sigma)
    : m_centre(centre)
    , m_sigma(sigma)
{
    m_points.reserve(subgroups.size());
    for (const SubgroupStats &subgroup : subgroups)
        m_points.append(pointOf(subgroup));
}

QVector<std::optional<double>> XbarSChart::zones() const
{
    QVector<std::optional<double>> zones;
    zones.reserve(m_points.size());
    for (const ControlPoint &point : m_points)
        zones.append(point.zone);
    return zones;
}

ControlPoint XbarSChart::pointOf(const SubgroupStats &subgroup) const
{
    ControlPoint point;
    point.count = subgroup.count();
    point.mean = subgroup.mean();
    point.deviation = subgroup.standardDeviation();
    // A σ of zero gives limits on the centre line and no distance: every
    // mean off it would be infinitely far.
    if (!m_sigma || !(*m_sigma > 0))
        return point;
    // With centre 10, σ 2 and 4 values the standard error is 1, the limits are 7 and 13, and a
    // mean of 12.5 has zone 2.5.
    const double standardError = *m_sigma / std::sqrt(double(subgroup.count()));
    point.meanLower = m_centre - 3 * standardError;
    point.meanUpper = m_centre + 3 * standardError;
    point.zone = (point.mean - m_centre) / standardError;
    const ChartConstants constants(subgroup.count());
    // Where the constants are undefined, the point has limits for the mean but none for the
    // deviation.
    if (constants.isDefined()) {
        const double sBar = *constants.c4() * *m_sigma;
        point.deviationCentre = sBar;
        point.deviationLower = *constants.b3() * sBar;
        point.deviationUpper = *constants.b4() * sBar;
    }
    return point;
}
