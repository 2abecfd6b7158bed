#pragma once

#include "db/databasesql.h"

#include <QString>

// The tests that put a record's time inside a period, each bound a SQL
// string literal. Period bounds include their ends, so every record belongs
// to the whole-day period of its day.
namespace PeriodBounds {

inline QString from(const QString &start)
{
    return QStringLiteral("time >= ") + DataBaseSql::sqlLiteral(start);
}

inline QString until(const QString &end)
{
    return QStringLiteral("time <= ") + DataBaseSql::sqlLiteral(end);
}

// The open end of a slice inside a period: the next slice starts at `bound`.
inline QString before(const QString &bound)
{
    return QStringLiteral("time < ") + DataBaseSql::sqlLiteral(bound);
}

inline QString between(const QString &start, const QString &end)
{
    return from(start) + QStringLiteral(" and ") + until(end);
}

} // namespace PeriodBounds
