#include "browse/plantproduction.h"

#include "browse/plantpages.h"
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

// The plant's records of the lines are shipped as whole chunks, so the
// count and the first page are read as they are: no highest key keeps them.
ProductionAnswer PlantProduction::read(JobContext &context, const ProductionQuery &query)
{
    RecordDatabase &db = *context.database();
    const PlantRecords records = recordsOf(query);
    ProductionAnswer answer;
    answer.selection = query.selection;
    context.setText(tr("正在获取数量"));
    const BoundStatement count = records.countStatement();
    QSqlQuery counted = db.fetchDetached(count.text, count.values);
    QSqlError error = counted.lastError();
    if (counted.next())
        answer.count = counted.value(0).toInt();
    if (!context.isStopped() && !error.isValid()) {
        context.setText(tr("正在获取数据"));
        const BoundStatement first = records.firstPage(query.pageSize);
        QSqlQuery page = db.fetchDetached(first.text, first.values);
        error = page.lastError();
        if (!error.isValid())
            answer.rows = ProductionRows::read(page);
    }
    if (error.isValid())
        context.fail(db.describe(error));
    return answer;
}

std::unique_ptr<RecordPages> PlantProduction::pages(const ProductionQuery &query) const
{
    return std::make_unique<PlantPages>(recordsOf(query));
}

BoundStatement PlantProduction::pictureOf(const ProductionRows::Row &row) const
{
    return PlantRecords::pictureOf({row.time, row.line, row.generation, row.uid});
}
