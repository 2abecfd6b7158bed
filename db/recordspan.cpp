#include "db/recordspan.h"

#include "db/databasesql.h"
#include "db/daymark.h"

#include <QSqlQuery>

bool RecordSpan::read(DataBaseSql &db, const QString &table, const QString &start,
                      const QString &end, RecordSpan &span, QSqlError &error)
{
    span = RecordSpan();
    // min() and max() each in a statement of their own: one seek of the index
    // each, where both in one select would walk every entry between.
    const QString bounded = QStringLiteral("from %1 where time >= ? and time <= ?").arg(table);
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select (select min(time) %1), (select max(time) %1)")
                           .arg(bounded))) {
        error = db.database().isOpen() ? query.lastError() : db.database().lastError();
        return false;
    }
    for (const QString &bound : {start, end, start, end})
        query.addBindValue(bound);
    if (!db.execPrepared(query) || !query.next()) {
        error = query.lastError();
        return !error.isValid();
    }
    if (!query.isNull(0)) {
        span.m_earliest = query.value(0).toString();
        span.m_latest = query.value(1).toString();
    }
    error = QSqlError();
    return true;
}

QDate RecordSpan::dayHolding(const QString &stamp)
{
    const QDate day = QDate::fromString(stamp.left(10), Qt::ISODate);
    if (!day.isValid())
        return {};
    // A stamp of the day's text that sorts before its first second ("2024-05-05"
    // alone) belongs to the day before.
    return stamp >= DayMark::startOf(day) ? day : day.addDays(-1);
}
