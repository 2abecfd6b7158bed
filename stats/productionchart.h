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
// days, per day beyond. Every hour or day of the period that is over has its
// point, 0 where nothing was recorded; the hour or day under way and those
// still to come have none, so that the line never drops for them. The time
// axis has as many labels as fit whole in its width.
class ProductionChart : public CountChart
{
    Q_OBJECT
public:
    enum class Step { Hour, Day };

    explicit ProductionChart(QGraphicsItem *parent = nullptr);

    // Shows `perHour`, records per "yyyy-MM-dd hh", over the period from
    // `start` to `end`, as far as it is over at `now`.
    void setCounts(const QMap<QString, qint64> &perHour, const QDateTime &start,
                   const QDateTime &end, const QDateTime &now = QDateTime::currentDateTime());

    // The width one label of the time axis takes, with room beside it.
    qreal labelRoom() const;

    Step step() const { return m_step; }
    QtCharts::QLineSeries *series() const { return m_series; }

    static Step stepFor(const QDateTime &start, const QDateTime &end);

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
    void setHours(const QMap<QString, qint64> &perHour, const QDateTime &start,
                  const QDateTime &end, const QDateTime &now);
    void setDays(const QMap<QString, qint64> &perHour, const QDate &first, const QDate &last,
                 const QDateTime &now);
    void fitTicks();
    void fitAxes(const QDateTime &first, const QDateTime &last);

    Step m_step = Step::Hour;
    QtCharts::QLineSeries *m_series = nullptr;
    QtCharts::QDateTimeAxis *m_timeAxis = nullptr;
};
