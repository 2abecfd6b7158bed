/*
 * Draws a measure's distribution: the bars, a normal curve over them and up to three vertical
 * lines for the tolerance. The constructor creates the series once, all on the same two axes. Each
 * show() then replaces their points, so nothing of the analysis before stays behind, and fits the
 * axes to the new histogram. The height of the tolerance's lines comes from the highest bar, which
 * is why show() works that out before it calls showLimits().
 */
#include "quality/histogramchart.h"

#include "quality/chartstyle.h"
#include "quality/histogram.h"
#include "quality/tolerance.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The steps along the curve; with both ends drawn it has one point more, 121.
constexpr int CurvePoints = 120;

QVector<QPointF> verticalLine(qreal x, qreal top)
{
    return {QPointF(x, 0), QPointF(x, top)};
}

// The number of values behind the histogram, since each value is counted in exactly one bin.
qint64 total(const Histogram &histogram)
{
    qint64 sum = 0;
    for (qint64 count : histogram.counts())
        sum += count;
    return sum;
}

} // namespace

HistogramChart::HistogramChart(QGraphicsItem *parent)
    : QChart(parent)
    , m_xAxis(new QtCharts::QValueAxis)
    , m_yAxis(new QtCharts::QValueAxis)
{
    ChartStyle::apply(this, m_xAxis, m_yAxis);
    setTitle(tr("分布"));
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    // Only the area's upper edge, not added to the chart as a series itself, so the chart is made
    // its parent to delete it.
    m_barTops = new QtCharts::QLineSeries(this);
    m_bars = new QtCharts::QAreaSeries(m_barTops);
    m_bars->setColor(QColor(0x7f, 0xa7, 0xd6));
    m_bars->setBorderColor(QColor(0x1f, 0x5f, 0xa8));
    // A series must be in the chart before an axis can be attached to it.
    addSeries(m_bars);
    m_bars->attachAxis(m_xAxis);
    m_bars->attachAxis(m_yAxis);
    m_curve = addLine(QColor(0x2e, 0x8b, 0x57), Qt::SolidLine);
    m_lowerLimit = addLine(QColor(0xc0, 0x39, 0x2b), Qt::DashLine);
    m_upperLimit = addLine(QColor(0xc0, 0x39, 0x2b), Qt::DashLine);
    m_nominal = addLine(Qt::darkGray, Qt::DotLine);
}

// The axes must already belong to the chart here, as in the constructor, where ChartStyle::apply()
// comes first. The chart owns the returned series once it is added.
QtCharts::QLineSeries *HistogramChart::addLine(const QColor &color, Qt::PenStyle style)
{
    auto *series = new QtCharts::QLineSeries;
    QPen pen(color);
    pen.setWidthF(1.5);
    pen.setStyle(style);
    series->setPen(pen);
    addSeries(series);
    series->attachAxis(m_xAxis);
    series->attachAxis(m_yAxis);
    return series;
}

void HistogramChart::show(const Histogram &histogram, const Tolerance &tolerance, double mean,
                          std::optional<double> sigma)
{
    showBars(histogram);
    showCurve(histogram, mean, sigma);
    const QVector<qint64> &counts = histogram.counts();
    // An empty histogram gets a height of 1, so that the axis still has a range. A highest bar of
    // 40 gives an axis up to 44.
    const qreal top = counts.isEmpty() ? 1 : qreal(*std::max_element(counts.begin(), counts.end()));
    m_yAxis->setRange(0, top * 1.1);
    showLimits(tolerance, top * 1.1);
    const qreal high = histogram.low() + histogram.width() * counts.size();
    // Without bins `high` equals low(), a range of no width, so the axis is made 1 wide instead.
    m_xAxis->setRange(histogram.low(), counts.isEmpty() ? histogram.low() + 1 : high);
}

// The bars as one outline: up and down at every bin's edges.
void HistogramChart::showBars(const Histogram &histogram)
{
    QVector<QPointF> outline;
    const QVector<qint64> &counts = histogram.counts();
    outline.reserve(counts.size() * 2 + 2);
    for (int bin = 0; bin < counts.size(); ++bin) {
        const qreal left = histogram.low() + bin * histogram.width();
        // Four points for each bin: with low 10, width 2 and counts 3 and 5, the first bin gives
        // (10,0) (10,3) (12,3) (12,0) and the second goes on from (12,0).
        outline << QPointF(left, 0) << QPointF(left, qreal(counts.at(bin)))
                << QPointF(left + histogram.width(), qreal(counts.at(bin)))
                << QPointF(left + histogram.width(), 0);
    }
    m_barTops->replace(outline);
}

// n · width · φ(x): the normal density scaled to the bars' counts.
void HistogramChart::showCurve(const Histogram &histogram, double mean, std::optional<double> sigma)
{
    QVector<QPointF> curve;
    const qreal span = histogram.width() * histogram.counts().size();
    // Without a spread or bins the curve stays empty, and replacing the points below removes the
    // earlier one.
    if (sigma && *sigma > 0 && span > 0) {
        // The curve's height at the mean: 100 values, a width of 0.5 and a σ of 1 give 100 · 0.5 /
        // 2.507 ≈ 19.9.
        const qreal scale = qreal(total(histogram)) * histogram.width() / (*sigma * std::sqrt(2 * M_PI));
        for (int i = 0; i <= CurvePoints; ++i) {
            const qreal x = histogram.low() + span * i / CurvePoints;
            const qreal z = (x - mean) / *sigma;
            curve << QPointF(x, scale * std::exp(-z * z / 2));
        }
    }
    m_curve->replace(curve);
}

void HistogramChart::showLimits(const Tolerance &tolerance, qreal top)
{
    if (!tolerance.isSet()) {
        m_lowerLimit->clear();
        m_upperLimit->clear();
        m_nominal->clear();
        return;
    }
    m_lowerLimit->replace(verticalLine(tolerance.lower(), top));
    m_upperLimit->replace(verticalLine(tolerance.upper(), top));
    m_nominal->replace(verticalLine(tolerance.nominal(), top));
}
