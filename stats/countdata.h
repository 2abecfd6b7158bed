#pragma once

#include "stats/statisticsrequest.h"
#include "stats/statisticsresult.h"

#include <QCoreApplication>

#include <memory>

class JobContext;
class QSqlError;
class StatisticsRollup;

// A statistics run, the work of a job on the statistics page's job thread:
// counts a request's production records in total and per model, in slices,
// the days that are over taken from the per-day roll-up where there is one.
// It tells the job what it is doing and how far it has come, fails with the
// reason when the records cannot be read, and leaves the days it counted
// again with the roll-up (StatisticsRollup::keepRecounted()), to be stored
// once its answer is out.
class CountData
{
    Q_DECLARE_TR_FUNCTIONS(CountData)
public:
    // `rollup` may be null: every record is then counted from the database.
    CountData(const StatisticsRequest &request, std::shared_ptr<StatisticsRollup> rollup);

    StatisticsResult operator()(JobContext &context);

private:
    static StatisticsResult fail(JobContext &context, const QSqlError &error);

    StatisticsRequest m_request;
    std::shared_ptr<StatisticsRollup> m_pRollup;
};
