/*
 * Creates the count and the pages of a log result, each from its own PlantRecords with the same
 * selection, line and newest-first order. The pages take on the counted selection later, through
 * setCounted.
 */
#include "browse/plantlogs.h"

#include "browse/plantlogpages.h"
#include "browse/shippedcount.h"
#include "db/plantrecords.h"

LogSource::Count PlantLogs::count(const RecordSelection &selection,
                                  const std::optional<QString> &line) const
{
    return ShippedCount(PlantRecords(selection, line, PlantRecords::Order::NewestFirst));
}

std::unique_ptr<LogPages> PlantLogs::pages(const RecordSelection &selection,
                                           const std::optional<QString> &line) const
{
    return std::make_unique<PlantLogPages>(
        PlantRecords(selection, line, PlantRecords::Order::NewestFirst));
}
