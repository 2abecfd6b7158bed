#pragma once

#include "browse/productionrows.h"
#include "db/recordselection.h"

// The answer to a ProductionQuery: the records it selected, kept to the
// highest key the query saw, their number and their first page.
struct ProductionAnswer
{
    RecordSelection selection;
    int count = 0;
    ProductionRows rows;
};
