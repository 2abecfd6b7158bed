/*
 * Runs a production query as one job: the count first, then the first page within the selection
 * the count returned. Later pages come from PlantPages, built through the same recordsOf, so they
 * follow the same order. Failures go to the job context, and the answer is returned as far as it
 * was filled.
 */
#include "browse/plantproduction.h"

#include "browse/plantpages.h"
#include "browse/shippedcount.h"
#include "db/plantrecords.h"
#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

PlantRecords PlantProduction::recordsOf(const ProductionQuery &query)
{
    return PlantRecords(query.selection, query.line,
                        query.order == ResultPages::Order::NewestFirst
                            ? PlantRecords::Order::NewestFirst
                            : PlantRecords::Order::OldestFirst);
}

ProductionSource::Work PlantProduction::query(const ProductionQuery &query) const
{
    return [query](JobContext &context) { return read(context, query); };
}

// The count keeps to the keys shipped when it was read, and so do the first
// page and, through the answer's selection, every page after it.
ProductionAnswer PlantProduction::read(JobContext &context, const ProductionQuery &query)
{
    const PlantRecords records = recordsOf(query);
    ProductionAnswer answer;
    // Set before counting, so that an answer cut short still carries the query's own selection.
    answer.selection = query.selection;
    context.setText(tr("正在获取数量"));
    const CountedRecords counted = ShippedCount(records)(context);
    // A stop or failure during the count ends the job before the page is read.
    if (context.isStopped() || context.hasFailed())
        return answer;
    answer.selection = counted.selection;
    answer.count = counted.count;
    context.setText(tr("正在获取数据"));
    RecordDatabase &db = *context.database();
    const BoundStatement first = records.withSelection(counted.selection).firstPage(query.pageSize);
    QSqlQuery page = db.fetchDetached(first.text, first.values);
    if (page.lastError().isValid())
        context.fail(db.describe(page.lastError()));
    else
        answer.rows = ProductionRows::read(page);
    return answer;
}

std::unique_ptr<RecordPages> PlantProduction::pages(const ProductionQuery &query) const
{
    return std::make_unique<PlantPages>(recordsOf(query));
}

BoundStatement PlantProduction::pictureOf(const ProductionRows::Row &row) const
{
    // The key is filled by position: time, line, generation, uid.
    return PlantRecords::pictureOf({row.time, row.line, row.generation, row.uid});
}
