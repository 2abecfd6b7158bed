#pragma once

#include "stats/countchart.h"

#include <QDateTime>
#include <QMap>
#include <QString>

namespace QtCharts {
class QDateTimeAxis;
class QLineSeries;
}

// The records of a period over its time: per hour for a period of up to two
// days, per day beyond. Every hour or day of the period has its point, 0
// where nothing was recorded.
class ProductionChart : public CountChart
{
    Q_OBJECT
public:
    enum class Step { Hour, Day };

    explicit ProductionChart(QGraphicsItem *parent = nullptr);

    // Shows `perHour`, records per "yyyy-MM-dd hh", over the period from
    // `start` to `end`.
    void setCounts(const QMap<QString, qint64> &perHour, const QDateTime &start,
                   const QDateTime &end);

    Step step() const { return m_step; }
    QtCharts::QLineSeries *series() const { return m_series; }

    static Step stepFor(const QDateTime &start, const QDateTime &end);

private:
    void setHours(const QMap<QString, qint64> &perHour, const QDateTime &start,
                  const QDateTime &end);
    void setDays(const QMap<QString, qint64> &perHour, const QDate &first, const QDate &last);
    void fitAxes(const QDateTime &first, const QDateTime &last);

    Step m_step = Step::Hour;
    QtCharts::QLineSeries *m_series = nullptr;
    QtCharts::QDateTimeAxis *m_timeAxis = nullptr;
};
