#pragma once

#include "stats/statisticssource.h"

// The records of the plant's database, of one line or of all lines: counted
// by one statement on the server, whole days from the plant's own per-day
// roll-up (PlantCounts), so the page keeps no roll-up file for it.
class PlantStatistics : public StatisticsSource
{
public:
    Work count(const StatisticsRequest &request,
               std::shared_ptr<StatisticsRollup> rollup) const override;
    bool keepsRollupFile() const override { return false; }
    bool hasLines() const override { return true; }

private:
    static StatisticsResult read(JobContext &context, const StatisticsRequest &request);
};
