/*
 * Fills two fixture files, then runs the shipper once over both into a new database.
 */
#include "tests/support/shippedlines.h"

#include "tests/support/plantcluster.h"
#include "tests/support/shipperrun.h"

bool ShippedLines::ship(PlantCluster &cluster, const Fill &fillA, const Fill &fillB,
                        QString &problem)
{
    m_address = cluster.createDatabase();
    m_a = std::make_unique<FixtureDb>();
    m_b = std::make_unique<FixtureDb>();
    if (!fillA(*m_a) || !fillB(*m_b)) {
        problem = QStringLiteral("a line's file could not be filled");
        return false;
    }
    ShipperRun shipper(m_address, {{QStringLiteral("A"), m_a->path()},
                                   {QStringLiteral("B"), m_b->path()}});
    // The shipper's stderr lands in `problem` even on success, so only the return value tells
    // whether it worked.
    return shipper.once(&problem) == 0;
}
