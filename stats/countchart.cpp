#include "stats/countchart.h"

#include <QValueAxis>

namespace {

constexpr int WantedTicks = 5;
constexpr int TitlePointSize = 10;
constexpr int LabelPointSize = 7;

// The smallest of 1, 2 and 5 times a power of ten that splits `largest`
// into at most WantedTicks steps.
qint64 tickStep(qint64 largest)
{
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            if (factor * power * WantedTicks >= largest)
                return factor * power;
        }
    }
}

QFont fontOf(int pointSize, bool bold)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

CountChart::CountChart(QGraphicsItem *parent)
    : QChart(parent)
    , m_recordAxis(new QtCharts::QValueAxis)
{
    setMargins(QMargins(4, 2, 8, 2));
    setBackgroundRoundness(0);
    setTitleFont(fontOf(TitlePointSize, true));
    legend()->hide();
    m_recordAxis->setTitleText(tr("数量"));
    m_recordAxis->setTickAnchor(0);
    m_recordAxis->setLabelFormat(QStringLiteral("%.0f"));
    // A range and an interval from the start: dynamic ticks at interval 0 never end.
    fitRecords(0);
}

void CountChart::addStyledAxis(QtCharts::QAbstractAxis *axis, Qt::Alignment alignment)
{
    axis->setLabelsFont(fontOf(LabelPointSize, false));
    axis->setTitleFont(fontOf(LabelPointSize, false));
    addAxis(axis, alignment);
}

void CountChart::fitRecords(qint64 largest)
{
    const qint64 step = tickStep(qMax<qint64>(largest, 1));
    const qint64 top = qMax<qint64>((largest + step - 1) / step, 1) * step;
    // Fixed ticks while range and interval change: dynamic ticks between the
    // two would be laid out for the new range at the old interval, one label
    // a record at worst.
    m_recordAxis->setTickType(QtCharts::QValueAxis::TicksFixed);
    m_recordAxis->setRange(0, qreal(top));
    m_recordAxis->setTickInterval(qreal(step));
    m_recordAxis->setTickType(QtCharts::QValueAxis::TicksDynamic);
}
