#pragma once

#include "app/exportrequest.h"
#include "db/plantshifts.h"
#include "db/shiftinfo.h"
#include "quality/toleranceentry.h"
#include "settings/viewersettings.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class DetectDataDB;
class JobRunner;
class JobThread;
class Period;
class PlantDatabase;
class RecordDatabase;
class StatisticsRollup;

// Runs of the command line without a window: reads the settings as the
// window does, opens the database only to read it, checks the shift and the
// model against its shift table and the model list, and writes the result
// of one page into a file through the same jobs, statements and writers as
// the window. Over the plant's database, of one line or of all lines. Says on standard error what went wrong; a file is written
// whole or not at all.
class HeadlessExport
{
    Q_DECLARE_TR_FUNCTIONS(HeadlessExport)

public:
    HeadlessExport();
    ~HeadlessExport();

    // Opens the database and reads its shift table: 0, or the exit code.
    int open();
    const ViewerSettings &settings() const { return m_settings; }
    const ShiftMap &shifts() const { return m_shifts; }
    // Writes the file of `request`: the exit code (0, CommandLine::Refused
    // or CommandLine::Failed). Needs open().
    int write(const ExportRequest &request);
    // open(), then write().
    int run(const ExportRequest &request);

    // Says `reason` on standard error and gives `exitCode`.
    static int tell(const QString &reason, int exitCode);

private:
    // Opens the line's file or the plant's database and the thread of the
    // jobs: 0, or the exit code once the reason is said.
    int openLineFile();
    int openPlant();
    void startThread(RecordDatabase *db);
    RecordDatabase *database() const;
    QString modelProblem(const ExportRequest &request) const;
    QString lineProblem(const ExportRequest &request);
    // 0 for a file written whole, else the failure said and its exit code.
    int written(bool whole, const ExportRequest &request) const;
    // The message of a file not written, with the reason of the last failure.
    QString writeFailure(const QString &path) const;
    bool exportRecords(const ExportRequest &request, const Period &period);
    bool exportCounts(const ExportRequest &request, const Period &period);
    // The exit code of a quality export: it reads the tolerance file too.
    int exportQuality(const ExportRequest &request, const Period &period);
    std::optional<ToleranceEntry> toleranceOf(const ExportRequest &request) const;
    // The roll-up the statistics and quality runs share, made at first use.
    std::shared_ptr<StatisticsRollup> rollup();
    // Runs `work` as a job on the thread and waits for its end; a failure's
    // reason is kept for the message that says it.
    template <typename Value, typename Work>
    std::optional<Value> await(Work work);

    const ViewerSettings m_settings;
    ShiftMap m_shifts;
    // Over the plant: every line's shifts, of which a request takes its line's.
    PlantShifts m_plantShifts;
    // Destroyed in this order from the bottom: the thread closes its
    // connections as it ends, the roll-up's among them.
    std::shared_ptr<StatisticsRollup> m_pRollup;
    std::unique_ptr<DetectDataDB> m_pDB;
    std::unique_ptr<PlantDatabase> m_pPlant;
    std::unique_ptr<JobRunner> m_pJobs;
    std::unique_ptr<JobThread> m_pThread;
    // Why the last job or file failed, as its writer or the system said.
    QString m_strFailure;
};
