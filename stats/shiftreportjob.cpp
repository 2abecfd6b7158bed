/*
 * Keeps its own copies of the report and path, hands the writer the context's stop flag, and turns
 * a false write into a failed job carrying the writer's reason.
 */
#include "stats/shiftreportjob.h"

#include "jobs/jobcontext.h"

ShiftReportJob::ShiftReportJob(const ShiftReport &report, const QString &path)
    : m_report(report)
    , m_strPath(path)
{
}

bool ShiftReportJob::operator()(JobContext &context) const
{
    QString reason;
    const bool written =
        m_report.write(m_strPath, [&context] { return context.isStopped(); }, &reason);
    if (!written)
        context.fail(reason);
    return written;
}
