#pragma once

#include <QtCharts/QChartGlobal>

QT_CHARTS_BEGIN_NAMESPACE
class QChart;
class QValueAxis;
QT_CHARTS_END_NAMESPACE

// The look the quality page's charts share: small margins, a bold title,
// small axis labels, no legend, a value axis at the bottom and the left.
namespace ChartStyle {

void apply(QtCharts::QChart *chart, QtCharts::QValueAxis *xAxis, QtCharts::QValueAxis *yAxis);

} // namespace ChartStyle
