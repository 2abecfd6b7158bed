/*
 * Picks the source by the database's kind: the plant's for Plant, a line file's for any other.
 */
#include "browse/productionsource.h"

#include "browse/linefileproduction.h"
#include "browse/plantproduction.h"
#include "db/recorddatabase.h"

std::unique_ptr<ProductionSource> ProductionSource::of(const RecordDatabase &db)
{
    if (db.kind() == RecordDatabase::Kind::Plant)
        return std::make_unique<PlantProduction>();
    return std::make_unique<LineFileProduction>();
}
