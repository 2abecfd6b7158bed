#pragma once

#include <QtGlobal>

#include <optional>

// The count, mean and sum of squared deviations from the mean (M2) of a set
// of values. Values are added one at a time (Welford's update) and sets are
// merged exactly by the parallel-variance formula, never from raw sums of
// squares, so values near 1e9 keep their spread. Both run in long double.
class SubgroupStats
{
public:
    void add(double value);
    void merge(const SubgroupStats &other);

    qint64 count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    double mean() const { return double(m_mean); }
    long double exactMean() const { return m_mean; }
    long double m2() const { return m_m2; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    // The sample standard deviation (n - 1); none for fewer than two values.
    std::optional<double> standardDeviation() const;

private:
    qint64 m_count = 0;
    long double m_mean = 0;
    long double m_m2 = 0;
    double m_min = 0;
    double m_max = 0;
};
