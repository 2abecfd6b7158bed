#pragma once

#include <QChart>

namespace QtCharts {
class QValueAxis;
}

// A chart of record counts, drawn compact enough for the statistics page at
// 1024 x 600: narrow margins, small texts and a record axis from 0 to a round
// number with whole-number ticks.
class CountChart : public QtCharts::QChart
{
    Q_OBJECT
protected:
    explicit CountChart(QGraphicsItem *parent = nullptr);

    QtCharts::QValueAxis *recordAxis() const { return m_recordAxis; }
    // Adds `axis` with the chart's small texts.
    void addStyledAxis(QtCharts::QAbstractAxis *axis, Qt::Alignment alignment);
    // The record axis reaches just past `largest`.
    void fitRecords(qint64 largest);

private:
    QtCharts::QValueAxis *m_recordAxis = nullptr;
};
