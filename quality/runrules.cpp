/*
 * Turns a chart's zones into rule hits in one pass from index 0 up. Each window looks back from
 * the current point, so one point can yield several hits, in rule order.
 */
#include "quality/runrules.h"

#include <algorithm>
#include <cmath>

namespace {

int sideOf(const std::optional<double> &zone)
{
    if (!zone || *zone == 0)
        return 0;
    return *zone > 0 ? 1 : -1;
}

} // namespace

QVector<RunRules::Hit> RunRules::find(const QVector<std::optional<double>> &zones)
{
    QVector<Hit> hits;
    for (int i = 0; i < zones.size(); ++i) {
        if (!zones.at(i))
            continue;
        if (std::abs(*zones.at(i)) > 3)
            hits.append({i, Rule::BeyondThree});
        if (beyondOnSide(zones, i, 3, 2, 2))
            hits.append({i, Rule::TwoOfThree});
        if (beyondOnSide(zones, i, 5, 4, 1))
            hits.append({i, Rule::FourOfFive});
        if (beyondOnSide(zones, i, 8, 8, 0))
            hits.append({i, Rule::EightInARow});
    }
    return hits;
}

bool RunRules::beyondOnSide(const QVector<std::optional<double>> &zones, int last, int window,
                            int of, double limit)
{
    const int side = sideOf(zones.at(last));
    // Multiplying by the side folds both halves onto one: -2.4 on side -1 tests as 2.4 > 2. Zones
    // 2.5, 0.3, 2.1 hit rule 2 at the last point, with two of three beyond.
    if (side == 0 || !(*zones.at(last) * side > limit))
        return false;
    // At the chart's start the window holds the points there are.
    int beyond = 0;
    for (int i = std::max(0, last - window + 1); i <= last; ++i)
        if (sideOf(zones.at(i)) == side && *zones.at(i) * side > limit)
            ++beyond;
    return beyond >= of;
}
