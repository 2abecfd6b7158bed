#pragma once

#include "browse/productionrows.h"
#include "db/recordselection.h"
#include "db/slicetable.h"

// The answer to a ProductionQuery: the records it selected, kept to the
// highest key the query saw, their number, the time slices they were
// counted in and their first page.
struct ProductionAnswer
{
    RecordSelection selection;
    int count = 0;
    SliceTable slices;
    ProductionRows rows;
};
