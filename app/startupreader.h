#pragma once

#include "db/shiftinfo.h"

#include <QThread>

class DetectDataDB;

// What the window reads of the detection database at start-up, on a thread
// of its own so that a lock held by the station never holds up the window:
// the list of tables, the tables that are missing (only when the list could
// be read, and only where the file may be written) and the shift list.
class StartupReader : public QThread
{
    Q_OBJECT
public:
    StartupReader(DetectDataDB *db, bool mayCreateTables);

signals:
    void shiftsRead(const ShiftMap &shifts);
    // `locked`: another connection held the file past the busy timeout.
    void failed(const QString &reason, bool locked);

protected:
    void run() override;

private:
    DetectDataDB *m_pDB = nullptr;
    bool m_bMayCreateTables = false;
};
