#pragma once

#include "tests/support/fixturedb.h"

#include <QSqlQuery>
#include <QString>

// Holds the database's write lock, as a long write of the station does,
// until release() or the end of its scope.
class WriteLock
{
public:
    explicit WriteLock(const FixtureDb &db)
        : m_query(db.database())
    {
        m_bLocked = m_query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~WriteLock() { release(); }

    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool isLocked() const { return m_bLocked; }
    void release()
    {
        if (m_bLocked)
            m_query.exec(QStringLiteral("COMMIT"));
        m_bLocked = false;
    }

private:
    QSqlQuery m_query;
    bool m_bLocked = false;
};
