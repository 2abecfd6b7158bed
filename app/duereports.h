#pragma once

#include "db/shiftinfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVector>

class HeadlessExport;
class QSettings;

// The shift reports that write themselves (--due-reports): for every shift
// of the shift table that ended within the last days and has not been
// written yet, its PDF report and its statistics workbook go into the
// settings' `reportFolder=`, named by the shift's first day and its name.
//
// A state file beside the settings' own files lists the reports written, so
// each is written once: a missed run leaves nothing out, a failed report is
// tried again at the next run, and a clock set back rewrites nothing. A lock
// file beside it lets one run write at a time; a second one waits for it.
class DueReports
{
    Q_DECLARE_TR_FUNCTIONS(DueReports)

public:
    // One span of a shift.
    struct Span
    {
        QString shift;
        QDateTime start;
        QDateTime end;
    };

    // How far back a run looks for shifts that ended.
    static constexpr int DaysBack = 7;
    // For tests only: the time a run takes as now ("yyyy-MM-dd hh:mm:ss").
    static constexpr char ClockVariable[] = "RIMSCAN_DUE_REPORTS_NOW";

    // Writes the reports due: the exit code (0, CommandLine::Refused or
    // CommandLine::Failed, the latter also when one report failed and the
    // others were written). Says each file written on standard output.
    int run();

    // The spans of `shifts` that ended after `after` up to and including
    // `now`, the earliest end first; a shift that does not start before it
    // ends begins the day before its end.
    static QVector<Span> spansEnded(const ShiftMap &shifts, const QDateTime &after,
                                    const QDateTime &now);
    // "2024-05-06_早班": the shift's first day and its name, with every
    // character a file name should not hold replaced by "_".
    static QString fileStem(const Span &span);

private:
    static QDateTime now();
    static QString folderProblem(const QString &folder);
    int writeDue(HeadlessExport &session, QSettings &state, const QString &folder) const;
    int writeSpan(HeadlessExport &session, const Span &span, const QString &folder) const;
};
