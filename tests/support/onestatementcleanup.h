#pragma once

#include <QString>
#include <QStringList>

// The clean-up as one statement per table and log class, the result the
// chunked pass must reach: records before the cut-off go, and the alarm (1)
// and running-state (4) logs keep their newest `keep` rows by time and, at
// equal times, by uid. An empty cut-off or a negative `keep` leaves that
// part out, as the pass does.
namespace OneStatementCleanup {

QStringList statements(const QString &cutOff, int keep);

} // namespace OneStatementCleanup
