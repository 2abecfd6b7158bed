/*
 * Sets fonts, margins and legend on a chart and adds both axes to it.
 */
#include "quality/chartstyle.h"

#include <QChart>
#include <QValueAxis>

namespace {

constexpr int TitlePointSize = 9;
constexpr int LabelPointSize = 7;

} // namespace

namespace ChartStyle {

void apply(QtCharts::QChart *chart, QtCharts::QValueAxis *xAxis, QtCharts::QValueAxis *yAxis)
{
    chart->setMargins(QMargins(4, 2, 8, 2));
    chart->setBackgroundRoundness(0);
    QFont title;
    title.setPointSize(TitlePointSize);
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->hide();
    QFont labels;
    labels.setPointSize(LabelPointSize);
    xAxis->setLabelsFont(labels);
    yAxis->setLabelsFont(labels);
    // The chart takes ownership of the axes here; a series can be attached to them only after
    // this, so apply() comes before any attachAxis().
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
}

} // namespace ChartStyle
