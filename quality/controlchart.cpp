#include "quality/controlchart.h"

#include "quality/chartstyle.h"

#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal MarkSize = 7;
constexpr int WantedTicks = 5;
// More points than a chart has pixels across are drawn as each stretch's
// lowest and highest point.
constexpr int MostDrawnPoints = 1000;

// The lowest and highest y of every series, with a little room around.
std::pair<qreal, qreal> rangeOf(const ControlChartData &data)
{
    qreal low = qInf();
    qreal high = -qInf();
    for (const QVector<QPointF> *points :
         {&data.values, &data.centre, &data.lower, &data.upper}) {
        for (const QPointF &point : *points) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    if (!(low <= high))
        return {0, 1};
    const qreal room = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.01, 0.5);
    return {low - room, high + room};
}

// The points in their order, stretches of many kept as their lowest and
// highest point: the line looks the same at the chart's width, and its
// drawing costs what its pixels cost, not what a year of hours costs.
QVector<QPointF> drawn(const QVector<QPointF> &points)
{
    if (points.size() <= MostDrawnPoints)
        return points;
    const int stretch = (points.size() + MostDrawnPoints / 2 - 1) / (MostDrawnPoints / 2);
    QVector<QPointF> kept;
    kept.reserve(MostDrawnPoints + 2);
    for (int first = 0; first < points.size(); first += stretch) {
        const auto begin = points.cbegin() + first;
        const auto end = points.cbegin() + std::min(first + stretch, int(points.size()));
        const auto [low, high] = std::minmax_element(
            begin, end, [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        kept << (low < high ? *low : *high) << (low < high ? *high : *low);
    }
    return kept;
}

} // namespace

ControlChart::ControlChart(QGraphicsItem *parent)
    : QChart(parent)
    , m_xAxis(new QtCharts::QValueAxis)
    , m_yAxis(new QtCharts::QValueAxis)
{
    ChartStyle::apply(this, m_xAxis, m_yAxis);
    m_xAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_xAxis->setTickAnchor(0);
    m_values = addLine(QColor(0x1f, 0x5f, 0xa8), Qt::SolidLine);
    m_centre = addLine(QColor(0x2e, 0x8b, 0x57), Qt::SolidLine);
    m_lower = addLine(QColor(0xc0, 0x39, 0x2b), Qt::DashLine);
    m_upper = addLine(QColor(0xc0, 0x39, 0x2b), Qt::DashLine);
    m_marked = new QtCharts::QScatterSeries;
    m_marked->setColor(Qt::red);
    m_marked->setBorderColor(Qt::red);
    m_marked->setMarkerSize(MarkSize);
    addSeries(m_marked);
    m_marked->attachAxis(m_xAxis);
    m_marked->attachAxis(m_yAxis);
    for (QtCharts::QXYSeries *clickable : {static_cast<QtCharts::QXYSeries *>(m_values),
                                           static_cast<QtCharts::QXYSeries *>(m_marked)})
        connect(clickable, &QtCharts::QXYSeries::clicked, this,
                [this](const QPointF &point) { emit subgroupClicked(qRound(point.x())); });
}

QtCharts::QLineSeries *ControlChart::addLine(const QColor &color, Qt::PenStyle style)
{
    auto *series = new QtCharts::QLineSeries;
    // A cosmetic pen one pixel wide: a year of points draws fastest so.
    QPen pen(color, 0, style);
    series->setPen(pen);
    addSeries(series);
    series->attachAxis(m_xAxis);
    series->attachAxis(m_yAxis);
    return series;
}

void ControlChart::show(const ControlChartData &data)
{
    setTitle(data.title);
    // The axes first: the series' points are then placed once, in the new range.
    fitAxes(data);
    m_values->replace(drawn(data.values));
    m_centre->replace(drawn(data.centre));
    m_lower->replace(drawn(data.lower));
    m_upper->replace(drawn(data.upper));
    m_marked->replace(data.marked);
}

// The subgroups' axis in whole steps of 1, 2 or 5 times a power of ten, at
// most about five of them, so that no two ticks show the same number.
void ControlChart::fitAxes(const ControlChartData &data)
{
    const qreal last = data.values.isEmpty() ? 1 : std::max<qreal>(data.values.constLast().x(), 1);
    qreal step = 1;
    for (qreal power = 1; step * WantedTicks < last; power *= 10)
        for (const qreal factor : {1, 2, 5})
            if (step * WantedTicks < last)
                step = factor * power;
    m_xAxis->setTickType(QtCharts::QValueAxis::TicksFixed);
    m_xAxis->setRange(0, last);
    m_xAxis->setTickInterval(step);
    m_xAxis->setTickType(QtCharts::QValueAxis::TicksDynamic);
    const auto [low, high] = rangeOf(data);
    m_yAxis->setRange(low, high);
}
