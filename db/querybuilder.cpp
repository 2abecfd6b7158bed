// DataBaseSql::buildQuerySql: query-condition maps to statement texts.
#include "db/databasesql.h"
#include "db/periodbounds.h"

namespace {

QString textOf(const QVariantMap &condition, const char *key)
{
    return condition.value(QLatin1String(key)).toString();
}

QString literalOf(const QVariantMap &condition, const char *key)
{
    return DataBaseSql::sqlLiteral(textOf(condition, key));
}

QString rangeCondition(const QVariantMap &condition)
{
    return PeriodBounds::between(textOf(condition, "time1"), textOf(condition, "time2"));
}

int typeOf(const QVariantMap &condition)
{
    return condition.value(QStringLiteral("Type")).toInt();
}

} // namespace

QString DataBaseSql::filterBesidesPeriod(const QVariantMap &condition)
{
    switch (typeOf(condition)) {
    case 1:
        return QStringLiteral(" and model = ") + literalOf(condition, "name");
    case 3:
        return QStringLiteral(" and class = '%1'")
            .arg(condition.value(QStringLiteral("logType")).toInt());
    default:
        return QString();
    }
}

QString DataBaseSql::tableOf(const QVariantMap &condition)
{
    return typeOf(condition) == 3 ? QStringLiteral("warningtable") : QStringLiteral("wftable");
}

QString DataBaseSql::filterCondition(const QVariantMap &condition)
{
    switch (typeOf(condition)) {
    case 0:
        return QStringLiteral("time =") + literalOf(condition, "time1");
    case 1:
    case 2:
    case 3:
    case 4:
        return rangeCondition(condition) + filterBesidesPeriod(condition);
    case 5:
        return QStringLiteral("uid = %1").arg(condition.value(QStringLiteral("uid")).toLongLong());
    default:
        return QString();
    }
}

QString DataBaseSql::buildQuerySql(QVariantMap condition) const
{
    const int type = typeOf(condition);
    if (type < 0 || type > 5)
        return QString();
    const QString table = tableOf(condition);
    QString where = QStringLiteral(" where ") + filterCondition(condition);
    if (type == 3) {
        where += QStringLiteral(" order by time desc ");
    } else if (type == 5) {
        where += QLatin1Char(' ');
    }
    if (condition.value(QStringLiteral("Count")).toInt() == 1)
        return QStringLiteral("select count(*) from ") + table + where;
    const bool modelOnly = (type == 2 || type == 4)
        && condition.value(QStringLiteral("CheckType")).toString() == QLatin1String("Count");
    return QStringLiteral("select %1 from ").arg(modelOnly ? QStringLiteral("model")
                                                           : QStringLiteral("*"))
        + table + where;
}
