#pragma once

#include "db/plantshifts.h"

#include <QStringList>

class JobContext;

// What the window reads of the plant's database at start-up, as the work of
// a job off the GUI thread, so that a slow server never holds up the window:
// every line's shift table and the models the plant has counted records of.
class StartupPlantReader
{
public:
    struct Result
    {
        PlantShifts shifts;
        QStringList models;
    };

    // Runs on the job's thread; a read that failed fails the job with the reason.
    Result operator()(JobContext &context) const;
};
