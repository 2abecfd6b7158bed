#include "app/startupreader.h"

#include "db/detectdatadb.h"

#include <QSqlError>

#include <sqlite3.h>

namespace {

bool isLock(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt();
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

StartupReader::StartupReader(DetectDataDB *db, bool mayCreateTables)
    : m_pDB(db)
    , m_bMayCreateTables(mayCreateTables)
{
}

void StartupReader::run()
{
    QSqlError error;
    ShiftMap shifts;
    const bool read = (!m_bMayCreateTables || m_pDB->createMissingTables(&error))
        && m_pDB->loadShiftTable(shifts, &error);
    // A reading cut short by a cancel or by shutdown has nothing to say.
    if (isInterruptionRequested())
        return;
    if (read)
        emit shiftsRead(shifts);
    else
        emit failed(error.text(), isLock(error));
}
