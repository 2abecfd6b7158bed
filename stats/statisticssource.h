#pragma once

#include "stats/statisticsrequest.h"
#include "stats/statisticsresult.h"

#include <functional>
#include <memory>

class JobContext;
class RecordDatabase;
class StatisticsRollup;

// Where the statistics page counts its records: a line's own file or the
// plant's database over every line. The page asks its source for the work
// of a run, whatever database it was given.
class StatisticsSource
{
public:
    using Work = std::function<StatisticsResult(JobContext &context)>;

    virtual ~StatisticsSource() = default;

    // The source of the records in `db`.
    static std::unique_ptr<StatisticsSource> of(const RecordDatabase &db);

    // The work of counting `request` as a job; `rollup` is the page's own
    // per-day roll-up, for a source that keeps one.
    virtual Work count(const StatisticsRequest &request,
                       std::shared_ptr<StatisticsRollup> rollup) const = 0;
    // Whether the page keeps a per-day roll-up file of its own for it.
    virtual bool keepsRollupFile() const = 0;
    // Whether the records come from several lines, which the page lets the
    // operator choose from.
    virtual bool hasLines() const = 0;
};
