#pragma once

#include "app/exportrequest.h"
#include "db/shiftinfo.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class JobThread;
class Period;
class StatisticsRollup;
class ViewerSettings;

// A run of the command line without a window: reads the settings as the
// window does, checks the shift and the model against the database's shift
// table and the model list, and writes the result of one page into a file
// through the same jobs, statements and writers as the window. Says on
// standard error what went wrong; the file is written whole or not at all.
class HeadlessExport
{
    Q_DECLARE_TR_FUNCTIONS(HeadlessExport)

public:
    explicit HeadlessExport(const ExportRequest &request);

    // Runs the export to its end in an event loop of its own: the exit code
    // (0, CommandLine::Refused or CommandLine::Failed).
    int run();

private:
    int runWith(JobThread &thread, const ShiftMap &shifts, const ViewerSettings &settings);
    QString modelProblem(const ViewerSettings &settings) const;
    bool exportRecords(JobThread &thread, const Period &period);
    bool exportCounts(JobThread &thread, const Period &period, const ViewerSettings &settings);
    // Runs `work` as a job on `thread` and waits for its end; its failure
    // is said on standard error.
    template <typename Value, typename Work>
    std::optional<Value> await(JobThread &thread, Work work);
    int refuse(const QString &reason) const;
    int fail(const QString &reason) const;

    ExportRequest m_request;
    // Outlives the job thread, which closes the roll-up's connection as it ends.
    std::shared_ptr<StatisticsRollup> m_pRollup;
};
