#pragma once

#include "stats/statisticssource.h"

// The records of a line's own file: counted in slices, the days that are
// over taken from the page's per-day roll-up file (CountData).
class LineFileStatistics : public StatisticsSource
{
public:
    Work count(const StatisticsRequest &request,
               std::shared_ptr<StatisticsRollup> rollup) const override;
    bool keepsRollupFile() const override { return true; }
    bool hasLines() const override { return false; }
};
