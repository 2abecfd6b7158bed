#pragma once

#include <QtGlobal>

namespace QtCharts {
class QValueAxis;
}

// The record axis of a chart: from 0 to a round number at or above the
// largest count, with whole-number ticks.
namespace CountAxis {

void fit(QtCharts::QValueAxis *axis, qint64 largest);

} // namespace CountAxis
