/*
 * Answers a production query in up to three reads, one after another: the highest key, the count,
 * the first page. They share one QSqlError: an error in one skips the reads after it and in the
 * end fails the job. The selection narrowed to the key is the one that is counted, paged and
 * handed back in the answer.
 */
#include "browse/checkdata.h"

#include "browse/resultpages.h"
#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

CheckData::CheckData(const ProductionQuery &query)
    : m_query(query)
{
}

qint64 CheckData::highestKey(DataBaseSql &db, QSqlError &error)
{
    QSqlQuery key = db.fetchDetached(QStringLiteral("select max(uid) from wftable"), {});
    error = key.lastError();
    // Over an empty table max() still gives one row, holding null, which reads as key 0. A failed
    // read also ends as 0, so the caller has to look at `error` before it uses the key.
    return key.next() ? key.value(0).toLongLong() : 0;
}

ProductionAnswer CheckData::operator()(JobContext &context) const
{
    DataBaseSql &db = *context.lineFile();
    ProductionAnswer answer;
    answer.selection = m_query.selection;
    QSqlError error;
    context.setText(tr("正在获取数量"));
    const qint64 key = highestKey(db, error);
    if (!error.isValid()) {
        answer.selection = m_query.selection.upToKey(key);
        // Counted in slices of the period, so that a long period never holds
        // the station off; the slices kept find a page by its position.
        answer.count = PeriodSlices::countRecords(db, answer.selection, error, {}, &answer.slices);
    }
    // A stopped or failed query reads no page.
    if (!context.isStopped() && !error.isValid())
        readFirstPage(context, answer, error);
    if (error.isValid())
        context.fail(ReadFailure::describe(error));
    return answer;
}

void CheckData::readFirstPage(JobContext &context, ProductionAnswer &answer,
                              QSqlError &error) const
{
    context.setText(tr("正在获取数据"));
    const BoundStatement first =
        ResultPages(answer.selection, m_query.order).pageStatement(0, m_query.pageSize);
    QSqlQuery page = context.database()->fetchDetached(first.text, first.values);
    error = page.lastError();
    if (!error.isValid())
        answer.rows = ProductionRows::read(page);
}
