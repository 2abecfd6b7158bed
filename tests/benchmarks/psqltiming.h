#pragma once

#include "db/boundstatement.h"

#include <QString>

class PlantCluster;

// psql running a bound statement prepared, as the reference a figure over
// the plant stands beside: the statement's text with PostgreSQL's numbered
// parameters, its values as literals (a benchmark's own constants), run
// `rounds` times with \timing, its rows sent to /dev/null.
namespace PsqlTiming {

// The best round's time in ms as psql measured it; -1 when psql failed.
double bestMs(const PlantCluster &cluster, const QString &address, const BoundStatement &statement,
              int rounds);

} // namespace PsqlTiming
