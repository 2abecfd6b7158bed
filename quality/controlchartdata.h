#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

// What a control chart draws, x being the subgroup's index: its values, the
// centre line, the limits (empty where there are none) and the points a
// run rule marked.
struct ControlChartData
{
    QString title;
    QVector<QPointF> values;
    QVector<QPointF> centre;
    QVector<QPointF> lower;
    QVector<QPointF> upper;
    QVector<QPointF> marked;
};
