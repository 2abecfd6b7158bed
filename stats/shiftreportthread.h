#pragma once

#include "stats/shiftreport.h"

#include <QString>
#include <QThread>

// Writes one shift report into its PDF file on a thread of its own, so that
// the PDF's encoding and the file's writing keep the window responsive.
class ShiftReportThread : public QThread
{
    Q_OBJECT
public:
    ShiftReportThread(const ShiftReport &report, const QString &path);

signals:
    // Whether the whole file was written. An interruption asked before the
    // file replaces the old one leaves the old one as it was.
    void resultWritten(bool written);

protected:
    void run() override;

private:
    const ShiftReport m_report;
    const QString m_strPath;
};
