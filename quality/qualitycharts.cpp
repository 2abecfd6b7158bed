/*
 * Lays out five charts in a grid and fills them from an analysis, one at a time. showAnalysis()
 * prepares all the data at once and queues one drawing step per chart in m_pendingCharts. A
 * single-shot timer then runs showNextChart(), which draws one chart and starts the timer again
 * while steps remain. The static functions turn an analysis into points and limits and touch no
 * widget. Their x is an index from 0, of the subgroup or, in the NG chart, of the hour.
 */
#include "quality/qualitycharts.h"

#include "quality/controlchart.h"
#include "quality/histogramchart.h"
#include "quality/pchart.h"
#include "quality/qualityanalysis.h"

#include <QChartView>
#include <QGridLayout>

namespace {

constexpr int ChartMinimumHeight = 70;

// Adds a point of a line that often stays level: a level stretch keeps only
// its first and last point, so a year of equal limits draws as one segment.
void addLevel(QVector<QPointF> &line, const QPointF &point)
{
    // Two points at the same height are needed before one can be moved: a level 5 at x 0, 1, 2 and
    // 3 ends as (0,5) and (3,5), and a 6 at x 4 is then added as a new point.
    const int size = line.size();
    if (size >= 2 && line.at(size - 1).y() == point.y() && line.at(size - 2).y() == point.y())
        line.last() = point;
    else
        line << point;
}

// A limit that is absent at `x` adds nothing to its line.
void addLimits(ControlChartData &data, qreal x, const std::optional<double> &lower,
               const std::optional<double> &upper)
{
    if (lower)
        addLevel(data.lower, QPointF(x, *lower));
    if (upper)
        addLevel(data.upper, QPointF(x, *upper));
}

} // namespace

// The charts are created without a parent; each passes to the view that addView() makes for it.
QualityCharts::QualityCharts(QWidget *parent)
    : QWidget(parent)
    , m_pHistogram(new HistogramChart)
    , m_pMeans(new ControlChart)
    , m_pDeviations(new ControlChart)
    , m_pNgShares(new ControlChart)
    , m_pLowScores(new ControlChart)
{
    // Must be set before the first addView(), which fetches it again through layout().
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    addView(m_pHistogram, 0, 0);
    addView(m_pMeans, 0, 1);
    addView(m_pNgShares, 1, 0);
    addView(m_pDeviations, 1, 1);
    // Takes the whole width of the bottom row, over both columns.
    addView(m_pLowScores, 2, 0, 2);
    // The NG chart is left out: its points are hours, and their index would be mistaken for a
    // subgroup's.
    for (ControlChart *chart : {m_pMeans, m_pDeviations, m_pLowScores})
        connect(chart, &ControlChart::subgroupClicked, this, &QualityCharts::subgroupClicked);
    m_nextChart.setSingleShot(true);
    // An interval of 0 fires as soon as the event loop has dealt with the events that are waiting.
    m_nextChart.setInterval(0);
    connect(&m_nextChart, &QTimer::timeout, this, &QualityCharts::showNextChart);
}

void QualityCharts::addView(QtCharts::QChart *chart, int row, int column, int columns)
{
    auto *view = new QtCharts::QChartView(chart, this);
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setMinimumHeight(ChartMinimumHeight);
    static_cast<QGridLayout *>(layout())->addWidget(view, row, column, 1, columns);
}

// Laying out a chart of a year of hours takes a noticeable time: each one
// in its own turn, with its painting, keeps the window's stall to one chart's.
void QualityCharts::showAnalysis(const QualityAnalysis &analysis, const Tolerance &tolerance)
{
    const ProcessEstimate &estimate = analysis.estimate();
    // The captures are copies computed here, so the steps do not depend on `analysis` or
    // `tolerance` still existing when they run. Assigning the list drops the steps of an earlier
    // analysis that were not yet drawn.
    m_pendingCharts = {
        [this, histogram = analysis.result().histogram, tolerance,
         mean = estimate.overall().mean(), sigma = estimate.overallSigma()] {
            m_pHistogram->show(histogram, tolerance, mean, sigma);
        },
        [this, data = meanData(analysis)] { m_pMeans->show(data); },
        [this, data = deviationData(analysis)] { m_pDeviations->show(data); },
        [this, data = ngShareData(analysis)] { m_pNgShares->show(data); },
        [this, data = lowScoreData(analysis)] { m_pLowScores->show(data); }};
    m_nextChart.start();
}

void QualityCharts::showNextChart()
{
    // Nothing to draw means the timer is not started again.
    if (m_pendingCharts.isEmpty())
        return;
    // Taken off the list before it runs, so isDrawing() is already false while the last chart is
    // being shown.
    const std::function<void()> show = m_pendingCharts.takeFirst();
    show();
    if (!m_pendingCharts.isEmpty())
        m_nextChart.start();
}

ControlChartData QualityCharts::meanData(const QualityAnalysis &analysis)
{
    ControlChartData data;
    data.title = tr("均值图 (X̄)");
    const XbarSChart &chart = analysis.chart();
    const QVector<ControlPoint> &points = chart.points();
    for (int i = 0; i < points.size(); ++i) {
        data.values << QPointF(i, points.at(i).mean);
        // The centre is the same for all points, so addLevel() keeps just the two ends of the
        // line.
        addLevel(data.centre, QPointF(i, chart.centre()));
        addLimits(data, i, points.at(i).meanLower, points.at(i).meanUpper);
    }
    // A hit's point can index the values directly because every chart point added exactly one
    // above. A gap here, as the S chart has, would mark the wrong points.
    for (const RunRules::Hit &hit : analysis.hits())
        data.marked << data.values.at(hit.point);
    return data;
}

// A subgroup of one has no S: it leaves a gap in the points.
ControlChartData QualityCharts::deviationData(const QualityAnalysis &analysis)
{
    ControlChartData data;
    data.title = tr("标准差图 (S)");
    const QVector<ControlPoint> &points = analysis.chart().points();
    for (int i = 0; i < points.size(); ++i) {
        const ControlPoint &point = points.at(i);
        // x stays the subgroup's index, so the points after a gap keep their place and match those
        // of the means chart.
        if (point.deviation)
            data.values << QPointF(i, *point.deviation);
        if (point.deviationCentre)
            addLevel(data.centre, QPointF(i, *point.deviationCentre));
        addLimits(data, i, point.deviationLower, point.deviationUpper);
    }
    return data;
}

ControlChartData QualityCharts::ngShareData(const QualityAnalysis &analysis)
{
    ControlChartData data;
    data.title = tr("NG 比例 (p 图，全部型号，每小时)");
    // The chart is worked out here from the hourly shares, which cover all models, and not from
    // the analysis's subgroups.
    const PChart chart(analysis.result().ngShares);
    const QVector<PChart::Point> &points = chart.points();
    for (int i = 0; i < points.size(); ++i) {
        data.values << QPointF(i, points.at(i).share);
        addLevel(data.centre, QPointF(i, chart.centre()));
        addLevel(data.lower, QPointF(i, points.at(i).lower));
        addLevel(data.upper, QPointF(i, points.at(i).upper));
    }
    return data;
}

// The share in % of each subgroup's scored records under the threshold.
ControlChartData QualityCharts::lowScoreData(const QualityAnalysis &analysis)
{
    ControlChartData data;
    data.title = tr("相似度低于阈值的比例 (%)");
    const QVector<QualitySubgroup> &subgroups = analysis.result().subgroups;
    for (int i = 0; i < subgroups.size(); ++i) {
        const QualitySubgroup &subgroup = subgroups.at(i);
        // A subgroup without scored records has no share and leaves a gap, which also avoids
        // dividing by 0. With 3 of 40 below the threshold the point is 7.5; starting with 100.0
        // keeps the division from being done in whole numbers.
        if (subgroup.scored > 0)
            data.values << QPointF(i, 100.0 * subgroup.belowThreshold / subgroup.scored);
    }
    return data;
}
