/*
 * Pools all hours for the centre line, then gives each hour its own limits, wider the fewer
 * records it has.
 */
#include "quality/pchart.h"

#include <algorithm>
#include <cmath>

PChart::PChart(const QVector<NgShare> &shares)
{
    qint64 records = 0;
    qint64 ng = 0;
    for (const NgShare &share : shares) {
        records += share.records;
        ng += share.ng;
    }
    // Without records the centre stays 0 and there are no points.
    if (records == 0)
        return;
    m_centre = double(ng) / double(records);
    m_points.reserve(shares.size());
    for (const NgShare &share : shares) {
        // A centre of 0.1 and 100 records give 0.09, so limits of 0.01 and 0.19.
        const double spread = 3 * std::sqrt(m_centre * (1 - m_centre) / double(share.records));
        m_points.append({double(share.ng) / double(share.records),
                         std::max(0.0, m_centre - spread), std::min(1.0, m_centre + spread)});
    }
}
