#pragma once

#include "quality/controlchartdata.h"

#include <QChart>

namespace QtCharts {
class QLineSeries;
class QScatterSeries;
class QValueAxis;
}

// A control chart of subgroups: the values as a line, the centre line, the
// control limits dashed and the rule hits as red dots. A click on a value
// or a hit names its subgroup. The series are replaced whole, so a year of
// hours draws in one step.
class ControlChart : public QtCharts::QChart
{
    Q_OBJECT
public:
    explicit ControlChart(QGraphicsItem *parent = nullptr);

    void show(const ControlChartData &data);

signals:
    void subgroupClicked(int index);

private:
    QtCharts::QLineSeries *addLine(const QColor &color, Qt::PenStyle style);
    void fitAxes(const ControlChartData &data);

    QtCharts::QValueAxis *m_xAxis = nullptr;
    QtCharts::QValueAxis *m_yAxis = nullptr;
    QtCharts::QLineSeries *m_values = nullptr;
    QtCharts::QLineSeries *m_centre = nullptr;
    QtCharts::QLineSeries *m_lower = nullptr;
    QtCharts::QLineSeries *m_upper = nullptr;
    QtCharts::QScatterSeries *m_marked = nullptr;
};
