#pragma once

#include "quality/ngshare.h"

#include <QVector>

// A p-chart of the NG share per hour: the centre p̄ = Σ NG / Σ records and
// for each hour its share with the limits p̄ ± 3 √(p̄ (1 − p̄) / n), the lower
// one not below 0 and the upper one not above 1.
class PChart
{
public:
    struct Point
    {
        double share = 0;
        double lower = 0;
        double upper = 0;
    };

    explicit PChart(const QVector<NgShare> &shares);

    double centre() const { return m_centre; }
    const QVector<Point> &points() const { return m_points; }

private:
    double m_centre = 0;
    QVector<Point> m_points;
};
