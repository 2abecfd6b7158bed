/*
 * Creates the missing tables where allowed, then loads the shift list, and reports a failure as a
 * value in the Result instead of failing the job.
 */
#include "app/startupreader.h"

#include "db/detectdatadb.h"
#include "jobs/jobcontext.h"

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

StartupReader::Result StartupReader::operator()(JobContext &) const
{
    Result result;
    QSqlError error;
    // When creating the tables fails, the shift read is skipped, so error keeps that failure.
    result.read = (!m_bMayCreateTables || m_pDB->createMissingTables(&error))
        && m_pDB->loadShiftTable(result.shifts, &error);
    if (!result.read) {
        result.reason = error.text();
        result.locked = isLock(error);
    }
    return result;
}
