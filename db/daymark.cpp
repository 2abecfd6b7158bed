#include "db/daymark.h"

#include "db/databasesql.h"
#include "db/periodbounds.h"

#include <QSqlQuery>

bool DayMark::sameRecords(const DayMark &other) const
{
    return records == other.records && lowestUid == other.lowestUid
        && highestUid == other.highestUid;
}

QString DayMark::startOf(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString DayMark::statement(const QDate &day)
{
    return QStringLiteral("select count(*),min(uid),max(uid),min(time),max(time) from wftable"
                          " where %1 and %2")
        .arg(PeriodBounds::from(startOf(day)), PeriodBounds::before(startOf(day.addDays(1))));
}

bool DayMark::read(DataBaseSql &db, const QDate &day, DayMark &mark, QSqlError &error)
{
    QSqlQuery row;
    db.execSql(statement(day), row);
    // An aggregate gives one row, also for an empty day: none means the
    // statement failed or was stopped.
    const bool found = row.next();
    error = row.lastError();
    if (!found)
        return false;
    mark.records = row.value(0).toLongLong();
    mark.lowestUid = row.value(1).toLongLong();
    mark.highestUid = row.value(2).toLongLong();
    mark.earliest = row.value(3).toString();
    mark.latest = row.value(4).toString();
    return !error.isValid();
}
