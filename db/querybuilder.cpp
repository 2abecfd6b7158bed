// DataBaseSql::buildQuerySql: query-condition maps to statement texts.
#include "db/databasesql.h"

namespace {

QString rangeCondition(const QVariantMap &condition)
{
    return QStringLiteral(" where time >%1 and time < %2")
        .arg(DataBaseSql::sqlLiteral(condition.value(QStringLiteral("time1")).toString()),
             DataBaseSql::sqlLiteral(condition.value(QStringLiteral("time2")).toString()));
}

} // namespace

QString DataBaseSql::buildQuerySql(QVariantMap condition)
{
    const int type = condition.value(QStringLiteral("Type")).toInt();
    QString table = QStringLiteral("wftable");
    QString where;
    QString columns = QStringLiteral("*");
    switch (type) {
    case 0:
        where = QStringLiteral(" where time =")
            + sqlLiteral(condition.value(QStringLiteral("time1")).toString());
        break;
    case 1:
        where = rangeCondition(condition) + QStringLiteral(" and model = ")
            + sqlLiteral(condition.value(QStringLiteral("name")).toString());
        break;
    case 2:
    case 4:
        where = rangeCondition(condition);
        if (condition.value(QStringLiteral("CheckType")).toString() == QLatin1String("Count"))
            columns = QStringLiteral("model");
        break;
    case 3:
        table = QStringLiteral("warningtable");
        where = rangeCondition(condition)
            + QStringLiteral(" and class = '%1' order by time desc ")
                  .arg(condition.value(QStringLiteral("logType")).toInt());
        break;
    case 5:
        where = QStringLiteral(" where uid = %1 ")
            .arg(condition.value(QStringLiteral("uid")).toLongLong());
        break;
    default:
        return QString();
    }
    if (condition.value(QStringLiteral("Count")).toInt() == 1)
        return QStringLiteral("select count(*) from ") + table + where;
    return QStringLiteral("select %1 from ").arg(columns) + table + where;
}
