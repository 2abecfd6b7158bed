/*
 * Writes its own copy of the report in run(), passing the thread's interruption flag along, and
 * emits the outcome.
 */
#include "stats/shiftreportthread.h"

ShiftReportThread::ShiftReportThread(const ShiftReport &report, const QString &path)
    : m_report(report)
    , m_strPath(path)
{
}

void ShiftReportThread::run()
{
    emit resultWritten(m_report.write(m_strPath, [this] { return isInterruptionRequested(); }));
}
