#include "browse/recordcount.h"

#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"
#include "db/timetext.h"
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
        ? PeriodSlices::countRecords(*context.lineFile(), *m_selection, error,
                                     [this, &context](qint64 done, qint64 all) {
                                         context.setProgress(done, all, reachedText(done));
                                     })
        : context.lineFile()->fetchCount(m_strCountSql, &error);
    if (error.isValid())
        context.fail(ReadFailure::describe(error));
    // A count a stop cut short is no count: the job ends cancelled.
    else if (context.isStopped())
        context.fail(QString());
    return count;
}

std::function<CountedRecords(JobContext &context)> RecordCount::counted(
    const RecordSelection &selection)
{
    return [selection](JobContext &context) {
        return CountedRecords{selection, RecordCount(selection)(context)};
    };
}

// The time the count has reached, `done` seconds into the period on the
// wall clock, as the slices count them.
QString RecordCount::reachedText(qint64 done) const
{
    const QDateTime start = m_selection->period().start();
    const QDateTime reached = QDateTime(start.date(), start.time(), Qt::UTC).addSecs(done);
    return tr("正在查询记录，已查询到 %1").arg(TimeText::of(reached));
}
