#include "db/daymark.h"

#include "db/databasesql.h"
#include "db/periodbounds.h"

#include <QSqlQuery>

QString DayMark::startOf(const QDate &day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

// The count walks the day's index entries without reading them; the latest
// stamp is one seek to the day's end of the index.
QString DayMark::statement(const QDate &day)
{
    const QString ofDay = PeriodBounds::from(startOf(day)) + QStringLiteral(" and ")
        + PeriodBounds::before(startOf(day.addDays(1)));
    return QStringLiteral("select count(*),(select max(time) from wftable where %1)"
                          " from wftable where %1")
        .arg(ofDay);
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
    mark.latest = row.value(1).toString();
    return !error.isValid();
}
