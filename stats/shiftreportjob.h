#pragma once

#include "stats/shiftreport.h"

#include <QString>

class JobContext;

// Writes one shift report into its PDF file as the work of a job, so that
// the PDF's encoding and the file's writing keep the window responsive.
class ShiftReportJob
{
public:
    ShiftReportJob(const ShiftReport &report, const QString &path);

    // Runs on the job's thread. True when the whole file was written; else
    // the job fails, and a stop asked before the file replaces the old one
    // leaves the old one as it was.
    bool operator()(JobContext &context) const;

private:
    ShiftReport m_report;
    QString m_strPath;
};
