/*
 * Copies the rows inside runPrepared()'s callback, while the query that ran is still at hand.
 */
#include "db/recorddatabase.h"

#include "db/detachedresult.h"

QSqlQuery RecordDatabase::fetchDetached(const QString &statement, const QVariantList &values)
{
    QSqlQuery rows;
    runPrepared(statement, values, [&rows](QSqlQuery &query) { rows = DetachedResult::copy(query); });
    return rows;
}
