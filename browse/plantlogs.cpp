#include "browse/plantlogs.h"

#include "browse/plantlogpages.h"
#include "db/plantrecords.h"
#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

LogSource::Count PlantLogs::count(const RecordSelection &selection,
                                  const std::optional<QString> &line) const
{
    const BoundStatement count =
        PlantRecords(selection, line, PlantRecords::Order::NewestFirst).countStatement();
    return [count](JobContext &context) {
        RecordDatabase &db = *context.database();
        QSqlQuery counted = db.fetchDetached(count.text, count.values);
        if (counted.lastError().isValid())
            context.fail(db.describe(counted.lastError()));
        return counted.next() ? counted.value(0).toInt() : 0;
    };
}

std::unique_ptr<LogPages> PlantLogs::pages(const RecordSelection &selection,
                                           const std::optional<QString> &line) const
{
    return std::make_unique<PlantLogPages>(
        PlantRecords(selection, line, PlantRecords::Order::NewestFirst));
}
