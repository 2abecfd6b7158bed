#include "browse/recordcount.h"

#include "db/periodslices.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"

#include <QSqlError>

RecordCount::RecordCount(const QString &countSql, const QVariantMap &condition)
    : m_strCountSql(countSql)
    , m_condition(condition)
{
}

int RecordCount::operator()(JobContext &context) const
{
    QSqlError error;
    const int count =
        PeriodSlices::countRecords(*context.database(), m_strCountSql, m_condition, error);
    if (error.isValid())
        context.fail(ReadFailure::describe(error));
    return count;
}
