// DataBaseSql::buildQuerySql: query-condition maps to statement texts.
#include "db/databasesql.h"
#include "db/periodbounds.h"
#include "db/shifthours.h"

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

// A map without "Type" reads as 0, the query for one exact time.
int typeOf(const QVariantMap &condition)
{
    return condition.value(QStringLiteral("Type")).toInt();
}

// The shift's hours on each day of the period, when a shift narrows it; the
// times are the map's own QTime values, never the operator's text.
QString shiftHoursTest(const QVariantMap &condition)
{
    const ShiftHours hours(condition.value(QStringLiteral("shiftFrom")).toTime(),
                           condition.value(QStringLiteral("shiftTo")).toTime());
    // The finished statement carries no bindings, so each pass puts a value in place of the
    // leftmost '?' remaining. The values must therefore come in the order of their placeholders.
    QString test = hours.condition();
    for (const QVariant &value : hours.boundValues())
        test.replace(test.indexOf(QLatin1Char('?')), 1, DataBaseSql::sqlLiteral(value.toString()));
    return test.isEmpty() ? QString() : QStringLiteral(" and ") + test;
}

// A result kept to the records its query saw: no key above the highest it read.
QString highestKeyTest(const QVariantMap &condition)
{
    // Only a missing key lifts the limit; a key of 0 is valid and still gives " and uid <= 0".
    const QVariant key = condition.value(QStringLiteral("highestKey"));
    return key.isValid() ? QStringLiteral(" and uid <= %1").arg(key.toLongLong()) : QString();
}

QString modelOrClassTest(const QVariantMap &condition)
{
    switch (typeOf(condition)) {
    case 1:
        return QStringLiteral(" and model = ") + literalOf(condition, "name");
    case 3:
        // Without a class every kind of log record is selected.
        if (!condition.contains(QStringLiteral("logType")))
            return QString();
        // toInt() leaves just a number between the quotes: 2 gives class = '2', and a text that is
        // no number gives '0'.
        return QStringLiteral(" and class = '%1'")
            .arg(condition.value(QStringLiteral("logType")).toInt());
    default:
        return QString();
    }
}

} // namespace

// Each piece is either empty or starts with " and ", so the result has to follow another
// condition, as it follows the time range in filterCondition().
QString DataBaseSql::filterBesidesPeriod(const QVariantMap &condition)
{
    return modelOrClassTest(condition) + shiftHoursTest(condition) + highestKeyTest(condition);
}

QString DataBaseSql::tableOf(const QVariantMap &condition)
{
    return typeOf(condition) == 3 ? QStringLiteral("warningtable") : QStringLiteral("wftable");
}

// Types 0 and 5 look up one exact time or one uid and ignore the shift, the highest key and the
// other tests. Types 1 to 4 take the time range and narrow it, though only 1 and 3 add a model or
// class test.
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
    // Other types must be turned away before the WHERE is built: filterCondition() gives them an
    // empty text, and the statement would end in a bare "where".
    if (type < 0 || type > 5)
        return QString();
    const QString table = tableOf(condition);
    QString where = QStringLiteral(" where ") + filterCondition(condition);
    if (type == 3) {
        where += QStringLiteral(" order by time desc ");
    } else if (type == 5) {
        where += QLatin1Char(' ');
    }
    // This number is checked first, so it wins over a "CheckType" of "Count", which still returns
    // a row for each record.
    if (condition.value(QStringLiteral("Count")).toInt() == 1)
        return QStringLiteral("select count(*) from ") + table + where;
    // For types 2 and 4 such a request fetches the model column alone, which spares reading the
    // other columns of every record.
    const bool modelOnly = (type == 2 || type == 4)
        && condition.value(QStringLiteral("CheckType")).toString() == QLatin1String("Count");
    return QStringLiteral("select %1 from ").arg(modelOnly ? QStringLiteral("model")
                                                           : QStringLiteral("*"))
        + table + where;
}
