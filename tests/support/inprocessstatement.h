#pragma once

#include "db/boundstatement.h"

#include <QString>

// Runs a statement through SQLite's C API in process, on a read-only
// connection of its own to the file at a path, its values bound as the Qt
// driver binds them: the reference a test or a benchmark sets the viewer's
// statements beside.
class InProcessStatement
{
public:
    InProcessStatement(const QString &path, const BoundStatement &statement);

    // Steps through every row; false when the statement could not be run.
    bool run();
    // The virtual machine steps and the milliseconds of the last run.
    qint64 steps() const { return m_nSteps; }
    double milliseconds() const { return m_dMs; }

private:
    QString m_strPath;
    BoundStatement m_statement;
    qint64 m_nSteps = -1;
    double m_dMs = 0;
};
