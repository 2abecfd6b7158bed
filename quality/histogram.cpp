/*
 * Spreads a measure's values over equal bins between two bounds and counts each value into its
 * bin.
 */
#include "quality/histogram.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FewestBins = 5;
constexpr int MostBins = 50;

} // namespace

Histogram::Histogram(const std::vector<double> &values, double low, double high)
    : m_low(low)
{
    if (values.empty())
        return;
    // 200 values give √200 ≈ 14.1, so 15 bins; 9 values give 3, raised to 5.
    const int bins = std::clamp(int(std::ceil(std::sqrt(double(values.size())))), FewestBins,
                                MostBins);
    // A constant measure gets one bin's width of 1 around its value.
    m_width = high > low ? (high - low) / bins : 1;
    if (!(high > low))
        m_low = low - m_width * bins / 2;
    m_counts.fill(0, bins);
    for (double value : values) {
        const int bin = int((value - m_low) / m_width);
        // The highest value comes out at index `bins`, one past the end, and belongs in the last
        // bin.
        ++m_counts[std::clamp(bin, 0, bins - 1)];
    }
}
