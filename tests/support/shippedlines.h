#pragma once

#include "tests/support/fixturedb.h"

#include <QString>

#include <functional>
#include <memory>

class PlantCluster;

// Two line files, A and B, shipped once into a new database of a test's
// cluster: the plant a viewer test compares with the lines' own files.
class ShippedLines
{
public:
    // Fills a line's file.
    using Fill = std::function<bool(FixtureDb &line)>;

    // False, with what went wrong in `problem`, when a line could not be
    // filled or shipped.
    bool ship(PlantCluster &cluster, const Fill &fillA, const Fill &fillB, QString &problem);

    // The plant database's address.
    const QString &address() const { return m_address; }
    FixtureDb &a() const { return *m_a; }
    FixtureDb &b() const { return *m_b; }

private:
    QString m_address;
    std::unique_ptr<FixtureDb> m_a;
    std::unique_ptr<FixtureDb> m_b;
};
