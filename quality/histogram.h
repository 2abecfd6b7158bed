#pragma once

#include <QVector>

#include <vector>

// The values of a measure counted in bins of equal width from the lowest to
// the highest value, or wider where a tolerance's limits lie outside them,
// so that the limits show beside the bars. The bins are √n, from 5 to 50.
class Histogram
{
public:
    Histogram() = default;
    Histogram(const std::vector<double> &values, double low, double high);

    double low() const { return m_low; }
    double width() const { return m_width; }
    const QVector<qint64> &counts() const { return m_counts; }

private:
    double m_low = 0;
    double m_width = 0;
    QVector<qint64> m_counts;
};
