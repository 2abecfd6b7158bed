#pragma once

#include <QChart>

#include <optional>

class Histogram;
class Tolerance;

namespace QtCharts {
class QAreaSeries;
class QLineSeries;
class QValueAxis;
}

// The histogram of a measure's values as bars, the normal curve of the
// values' mean and overall σ scaled to the bars, and the tolerance's limits
// and nominal as vertical lines.
class HistogramChart : public QtCharts::QChart
{
    Q_OBJECT
public:
    explicit HistogramChart(QGraphicsItem *parent = nullptr);

    void show(const Histogram &histogram, const Tolerance &tolerance, double mean,
              std::optional<double> sigma);

private:
    QtCharts::QLineSeries *addLine(const QColor &color, Qt::PenStyle style);
    void showBars(const Histogram &histogram);
    void showCurve(const Histogram &histogram, double mean, std::optional<double> sigma);
    void showLimits(const Tolerance &tolerance, qreal top);

    QtCharts::QValueAxis *m_xAxis = nullptr;
    QtCharts::QValueAxis *m_yAxis = nullptr;
    QtCharts::QLineSeries *m_barTops = nullptr;
    QtCharts::QAreaSeries *m_bars = nullptr;
    QtCharts::QLineSeries *m_curve = nullptr;
    QtCharts::QLineSeries *m_lowerLimit = nullptr;
    QtCharts::QLineSeries *m_upperLimit = nullptr;
    QtCharts::QLineSeries *m_nominal = nullptr;
};
