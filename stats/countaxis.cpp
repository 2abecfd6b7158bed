#include "stats/countaxis.h"

#include <QValueAxis>

namespace {

constexpr int WantedTicks = 5;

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

} // namespace

namespace CountAxis {

void fit(QtCharts::QValueAxis *axis, qint64 largest)
{
    const qint64 step = tickStep(qMax<qint64>(largest, 1));
    const qint64 top = qMax<qint64>((largest + step - 1) / step, 1) * step;
    axis->setRange(0, qreal(top));
    axis->setTickType(QtCharts::QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(qreal(step));
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

} // namespace CountAxis
