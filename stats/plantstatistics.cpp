#include "stats/plantstatistics.h"

#include "db/plantcounts.h"
#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

StatisticsSource::Work PlantStatistics::count(const StatisticsRequest &request,
                                              std::shared_ptr<StatisticsRollup>) const
{
    return [request](JobContext &context) { return read(context, request); };
}

// A run that could not read its counts says why and gives none, never
// counts of 0.
StatisticsResult PlantStatistics::read(JobContext &context, const StatisticsRequest &request)
{
    RecordDatabase &db = *context.database();
    // The statistics worker's text, with its translation.
    context.setText(QCoreApplication::translate("CountData", "正在获取数量..."));
    const BoundStatement counting = PlantCounts(request.period(), request.line()).statement();
    QSqlQuery rows = db.fetchDetached(counting.text, counting.values);
    if (rows.lastError().isValid()) {
        context.fail(db.describe(rows.lastError()));
        return StatisticsResult();
    }
    return StatisticsResult(PlantCounts::read(rows));
}
