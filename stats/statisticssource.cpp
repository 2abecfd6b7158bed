/*
 * Picks the counting source by the database's kind: Plant gets the plant's statistics, any other
 * kind the line file's.
 */
#include "stats/statisticssource.h"

#include "db/recorddatabase.h"
#include "stats/linefilestatistics.h"
#include "stats/plantstatistics.h"

std::unique_ptr<StatisticsSource> StatisticsSource::of(const RecordDatabase &db)
{
    if (db.kind() == RecordDatabase::Kind::Plant)
        return std::make_unique<PlantStatistics>();
    return std::make_unique<LineFileStatistics>();
}
