/*
 * Builds two queries from one selection. Each starts from its own copy of the condition and adds
 * one key, so neither query carries the other's key.
 */
#include "stats/statisticsrequest.h"

#include "db/databasesql.h"

QVariantMap StatisticsRequest::workerRequest(const DataBaseSql &db) const
{
    QVariantMap condition = selection().conditionMap();
    QVariantMap perModel = condition;
    perModel.insert(QStringLiteral("CheckType"), QStringLiteral("Count"));
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    return {{QStringLiteral("SqlCount"), db.buildQuerySql(counting)},
            {QStringLiteral("SqlCheck"), db.buildQuerySql(perModel)},
            {QStringLiteral("Condition"), perModel}};
}
