/*
 * Wraps the request and the roll-up it takes over in a CountData, returned as the work.
 */
#include "stats/linefilestatistics.h"

#include "stats/countdata.h"

StatisticsSource::Work LineFileStatistics::count(const StatisticsRequest &request,
                                                 std::shared_ptr<StatisticsRollup> rollup) const
{
    return CountData(request, std::move(rollup));
}
