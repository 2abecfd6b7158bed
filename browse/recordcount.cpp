#include "browse/recordcount.h"

#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"

#include <QSqlError>

RecordCount::RecordCount(const RecordSelection &selection)
    : m_selection(selection)
{
}

RecordCount::RecordCount(const QString &countSql)
    : m_strCountSql(countSql)
{
}

int RecordCount::operator()(JobContext &context) const
{
    QSqlError error;
    const int count = m_selection
        ? PeriodSlices::countRecords(*context.database(), *m_selection, error,
                                     [&context](qint64 done, qint64 all) {
                                         context.setProgress(done, all,
                                                             tr("已查询 %1%").arg(done * 100 / all));
                                     })
        : context.database()->fetchCount(m_strCountSql, &error);
    if (error.isValid())
        context.fail(ReadFailure::describe(error));
    // A count a stop cut short is no count: the job ends cancelled.
    else if (context.isStopped())
        context.fail(QString());
    return count;
}
