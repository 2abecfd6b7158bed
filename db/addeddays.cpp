#include "db/addeddays.h"

#include "db/databasesql.h"
#include "db/recordspan.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// The keys one statement reads the records of: a few milliseconds of the
// read lock, so that the station is never held off for long.
constexpr qint64 KeysAStatement = 5000;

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
    if (after < 0) {
        added.m_everyDay = true;
        return true;
    }
    for (qint64 from = after; from < added.m_highestKey; from += KeysAStatement) {
        if (db.stopRequested())
            return false;
        if (!added.readDays(db, from, std::min(from + KeysAStatement, added.m_highestKey), error))
            return false;
    }
    return true;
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
bool AddedDays::readDays(DataBaseSql &db, qint64 after, qint64 upTo, QSqlError &error)
{
    QSqlQuery query(db.database());
    if (!run(db, query, QStringLiteral("select time from wftable where uid > ? and uid <= ?"),
             {after, upTo}, error))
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
