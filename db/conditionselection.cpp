/*
 * Turns a query-condition map into a record selection, with the period parsed from its two time
 * texts and the kind chosen by its type number.
 */
#include "db/conditionselection.h"

#include "db/timetext.h"

namespace ConditionSelection {

RecordSelection of(const QVariantMap &condition)
{
    const auto timeOf = [&condition](const char *key) {
        return QDateTime::fromString(condition.value(QLatin1String(key)).toString(),
                                     TimeText::format());
    };
    const Period period(timeOf("time1"), timeOf("time2"));
    // A missing Type reads as 0 and, like 2 and 4, selects production records without a model.
    switch (condition.value(QStringLiteral("Type")).toInt()) {
    case 1:
        return RecordSelection::production(period, condition.value(QStringLiteral("name")).toString());
    case 3:
        return RecordSelection::log(period, condition.value(QStringLiteral("logType")).toInt());
    default:
        return RecordSelection::production(period);
    }
}

} // namespace ConditionSelection
