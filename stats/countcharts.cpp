/*
 * Shows either two charts or a note, never both. showCounts() hands one set of counts to both
 * charts, then lets the total decide what is visible through showCharts(), which switches all
 * three widgets together.
 */
#include "stats/countcharts.h"

#include "db/productioncounts.h"
#include "stats/modelchart.h"
#include "stats/productionchart.h"

#include <QChartView>
#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

// The charts are created without a parent because each QChartView takes ownership of its chart;
// the views and the note belong to this widget.
CountCharts::CountCharts(QWidget *parent)
    : QWidget(parent)
    , m_pModelChart(new ModelChart)
    , m_pProductionChart(new ProductionChart)
    , m_pModelView(new QtCharts::QChartView(m_pModelChart, this))
    , m_pProductionView(new QtCharts::QChartView(m_pProductionChart, this))
    , m_pNote(new QLabel(this))
{
    for (QtCharts::QChartView *view : {m_pModelView, m_pProductionView})
        view->setRenderHint(QPainter::Antialiasing);
    m_pNote->setAlignment(Qt::AlignCenter);
    m_pNote->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bars need the height of their labels, the line less.
    layout->addWidget(m_pModelView, 2);
    layout->addWidget(m_pProductionView, 1);
    layout->addWidget(m_pNote);
    // Until the first result the page shows no charts.
    showCharts(false);
}

QString CountCharts::emptyNote()
{
    return tr("该时段没有生产记录");
}

void CountCharts::showCounts(const ProductionCounts &counts, const QDateTime &start,
                             const QDateTime &end)
{
    // Both charts receive the counts even when the total is zero and they are about to be hidden.
    m_pModelChart->setCounts(counts.perModel());
    m_pProductionChart->setCounts(counts.perHour(), start, end);
    const bool recorded = counts.total() > 0;
    // The text is cleared when there are records, so the hidden note keeps no stale message.
    m_pNote->setText(recorded ? QString() : emptyNote());
    showCharts(recorded);
}

void CountCharts::showCharts(bool shown)
{
    m_pModelView->setVisible(shown);
    m_pProductionView->setVisible(shown);
    m_pNote->setVisible(!shown);
}
