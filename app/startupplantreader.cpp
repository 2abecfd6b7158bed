/*
 * Runs two detached queries, for the shifts and for the models, and turns their rows into one
 * Result only after neither query reports an error.
 */
#include "app/startupplantreader.h"

#include "db/plantcounts.h"
#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

StartupPlantReader::Result StartupPlantReader::operator()(JobContext &context) const
{
    RecordDatabase &db = *context.database();
    Result result;
    QSqlQuery shifts = db.fetchDetached(PlantShifts::statement(), {});
    QSqlQuery models = db.fetchDetached(PlantCounts::modelsStatement(), {});
    for (const QSqlQuery *rows : {&shifts, &models}) {
        if (rows->lastError().isValid()) {
            context.fail(db.describe(rows->lastError()));
            // The result is still empty here: no rows are read before both queries have passed.
            return result;
        }
    }
    result.shifts = PlantShifts::read(shifts);
    while (models.next())
        result.models << models.value(0).toString();
    return result;
}
