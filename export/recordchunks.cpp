/*
 * Picks the source of an export's chunks by asking the database for a line's file, so the export
 * loop runs on either source unaware of which it has.
 */
#include "export/recordchunks.h"

#include "db/recorddatabase.h"
#include "export/linefilechunks.h"
#include "export/plantchunks.h"

std::unique_ptr<RecordChunks> RecordChunks::of(RecordDatabase &db, RecordColumns::Kind kind,
                                               const RecordSelection &selection,
                                               const std::optional<QString> &line,
                                               RecordColumns::Pictures pictures)
{
    // `line` is dropped here: a line's file is read by `selection` alone.
    if (DataBaseSql *file = db.lineFile())
        return std::make_unique<LineFileChunks>(*file, kind, selection, pictures);
    return std::make_unique<PlantChunks>(db, kind, selection, line, pictures);
}
