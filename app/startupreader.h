#pragma once

#include "db/shiftinfo.h"

#include <QString>

class DetectDataDB;
class JobContext;

// What the window reads of the detection database at start-up, as the work
// of a job off the GUI thread, so that a lock held by the station never
// holds up the window: the list of tables, the tables that are missing (only
// when the list could be read, and only where the file may be written) and
// the shift list.
class StartupReader
{
public:
    struct Result
    {
        bool read = false;
        ShiftMap shifts;
        // Why the tables or shifts could not be read.
        QString reason;
        // Another connection held the file past the busy timeout.
        bool locked = false;
    };

    StartupReader(DetectDataDB *db, bool mayCreateTables);

    // Runs on the job's thread.
    Result operator()(JobContext &context) const;

private:
    DetectDataDB *m_pDB = nullptr;
    bool m_bMayCreateTables = false;
};
