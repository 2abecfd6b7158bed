/*
 * Maps the database's kind to a live source; the one for a line's file refers to that file, which
 * must outlive it.
 */
#include "browse/livesource.h"

#include "browse/linefilelive.h"
#include "browse/plantlive.h"
#include "db/recorddatabase.h"

std::unique_ptr<LiveSource> LiveSource::of(RecordDatabase &db)
{
    if (db.kind() == RecordDatabase::Kind::Plant)
        return std::make_unique<PlantLive>();
    return std::make_unique<LineFileLive>(*db.lineFile());
}
