#pragma once

#include "quality/controlchartdata.h"

#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class ControlChart;
class HistogramChart;
class QualityAnalysis;
class Tolerance;

namespace QtCharts {
class QChart;
}

// The quality page's charts: the histogram, the X̄ and S charts, the p-chart
// of the NG share per hour and the share of records under the match score
// threshold per subgroup. A click on a subgroup's point names its index.
class QualityCharts : public QWidget
{
    Q_OBJECT
public:
    explicit QualityCharts(QWidget *parent = nullptr);

    // Shows the analysis one chart per turn of the event loop, from the
    // next turn on; a newer analysis replaces the charts still waiting.
    void showAnalysis(const QualityAnalysis &analysis, const Tolerance &tolerance);
    // Whether charts of the last analysis are still waiting their turn.
    bool isDrawing() const { return !m_pendingCharts.isEmpty(); }

    // The charts in the page's order: histogram, X̄, S, p, match score.
    HistogramChart *histogram() const { return m_pHistogram; }
    ControlChart *means() const { return m_pMeans; }
    ControlChart *deviations() const { return m_pDeviations; }
    ControlChart *ngShares() const { return m_pNgShares; }
    ControlChart *lowScores() const { return m_pLowScores; }

    static ControlChartData meanData(const QualityAnalysis &analysis);
    static ControlChartData deviationData(const QualityAnalysis &analysis);
    static ControlChartData ngShareData(const QualityAnalysis &analysis);
    static ControlChartData lowScoreData(const QualityAnalysis &analysis);

signals:
    void subgroupClicked(int index);

private:
    void addView(QtCharts::QChart *chart, int row, int column, int columns = 1);
    void showNextChart();

    HistogramChart *m_pHistogram = nullptr;
    ControlChart *m_pMeans = nullptr;
    ControlChart *m_pDeviations = nullptr;
    ControlChart *m_pNgShares = nullptr;
    ControlChart *m_pLowScores = nullptr;
    // The charts still to be shown, in the page's order.
    QVector<std::function<void()>> m_pendingCharts;
    QTimer m_nextChart;
};
