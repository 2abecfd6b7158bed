#include "db/daymark.h"

#include "db/databasesql.h"
#include "db/sliceclock.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <algorithm>

namespace {

// How many days the first statement reads, and the most any one does.
constexpr qint64 FirstBatchDays = 7;
constexpr qint64 LongestBatchDays = 62;

// The marks of `days` days from `first` as one statement, a row a day.
bool readBatch(DataBaseSql &db, const QDate &first, qint64 days, QMap<QDate, DayMark> &marks,
               QSqlError &error)
{
    QStringList selects;
    QVariantList values;
    for (qint64 day = 0; day < days; ++day) {
        selects << DayMark::statement();
        values << DayMark::boundValues(first.addDays(day));
    }
    QSqlQuery rows(db.database());
    rows.setForwardOnly(true);
    if (!rows.prepare(selects.join(QStringLiteral(" union all ")))) {
        error = db.database().isOpen() ? rows.lastError() : db.database().lastError();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        rows.bindValue(i, values.at(i));
    db.execPrepared(rows);
    qint64 read = 0;
    while (rows.next()) {
        DayMark &mark = marks[QDate::fromString(rows.value(0).toString(), Qt::ISODate)];
        mark.records = rows.value(1).toLongLong();
        mark.latest = rows.value(2).toString();
        ++read;
    }
    error = rows.lastError();
    // Each day gives a row, also an empty one: fewer rows mean the statement
    // failed or was stopped.
    return read == days && !error.isValid();
}

} // namespace

QString DayMark::startOf(const QDate &day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

// The count walks the day's index entries without reading them; the latest
// stamp is one seek to the day's end of the index.
QString DayMark::statement()
{
    const QString ofDay = QStringLiteral("time >= ? and time < ?");
    return QStringLiteral("select ?,count(*),(select max(time) from wftable where %1)"
                          " from wftable where %1")
        .arg(ofDay);
}

QVariantList DayMark::boundValues(const QDate &day)
{
    const QString start = startOf(day);
    const QString next = startOf(day.addDays(1));
    return {day.toString(Qt::ISODate), start, next, start, next};
}

bool DayMark::read(DataBaseSql &db, const QDate &first, const QDate &last,
                   QMap<QDate, DayMark> &marks, QSqlError &error)
{
    qint64 days = FirstBatchDays;
    for (QDate day = first; day <= last;) {
        if (db.stopRequested()) {
            error = QSqlError();
            return false;
        }
        const qint64 batch = std::min(days, day.daysTo(last) + 1);
        const SliceClock clock(db);
        if (!readBatch(db, day, batch, marks, error))
            return false;
        days = clock.nextLength(batch, 1, LongestBatchDays);
        day = day.addDays(batch);
    }
    return true;
}

bool DayMark::readLatest(DataBaseSql &db, const QDate &day, QString &latest, QSqlError &error)
{
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select max(time) from wftable where time >= ? and time < ?"))) {
        error = db.database().isOpen() ? query.lastError() : db.database().lastError();
        return false;
    }
    query.addBindValue(startOf(day));
    query.addBindValue(startOf(day.addDays(1)));
    db.execPrepared(query);
    latest = query.next() ? query.value(0).toString() : QString();
    error = query.lastError();
    return !error.isValid();
}
