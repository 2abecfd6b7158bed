#include "db/addeddays.h"

#include "db/databasesql.h"
#include "db/recordspan.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// More added records than this are not read one by one: the statement would
// hold the read lock for long, and so many days are counted again anyway.
constexpr qint64 MostRecordsRead = 100000;

bool run(DataBaseSql &db, QSqlQuery &query, const QString &statement, const QVariantList &values,
         QSqlError &error)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        error = db.database().isOpen() ? query.lastError() : db.database().lastError();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (db.execPrepared(query))
        return true;
    error = query.lastError();
    return false;
}

} // namespace

bool AddedDays::read(DataBaseSql &db, qint64 after, AddedDays &added, QSqlError &error)
{
    added = AddedDays();
    error = QSqlError();
    if (!added.readHighestKey(db, error))
        return false;
    if (after < 0 || added.m_highestKey - after > MostRecordsRead) {
        added.m_everyDay = true;
        return true;
    }
    return added.m_highestKey <= after || added.readDaysAbove(db, after, error);
}

// max() of the key is one seek to the end of the table's own tree.
bool AddedDays::readHighestKey(DataBaseSql &db, QSqlError &error)
{
    QSqlQuery query(db.database());
    if (!run(db, query, QStringLiteral("select max(uid) from wftable"), {}, error))
        return false;
    if (query.next() && !query.isNull(0))
        m_highestKey = query.value(0).toLongLong();
    error = query.lastError();
    return !error.isValid();
}

// The records between the two keys only: a range of the table's own tree.
bool AddedDays::readDaysAbove(DataBaseSql &db, qint64 after, QSqlError &error)
{
    QSqlQuery query(db.database());
    if (!run(db, query, QStringLiteral("select time from wftable where uid > ? and uid <= ?"),
             {after, m_highestKey}, error))
        return false;
    while (query.next()) {
        const QDate day = RecordSpan::dayHolding(query.value(0).toString());
        if (!day.isValid())
            m_everyDay = true;
        m_days.insert(day);
    }
    m_days.remove(QDate());
    error = query.lastError();
    return !error.isValid();
}
