/*
 * Picks the log source by the database's kind; a kind other than Plant gets LineFileLogs.
 */
#include "browse/logsource.h"

#include "browse/linefilelogs.h"
#include "browse/plantlogs.h"
#include "db/recorddatabase.h"

std::unique_ptr<LogSource> LogSource::of(const RecordDatabase &db)
{
    if (db.kind() == RecordDatabase::Kind::Plant)
        return std::make_unique<PlantLogs>();
    return std::make_unique<LineFileLogs>();
}
