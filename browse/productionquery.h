#pragma once

#include "db/recordselection.h"

// A production page's query: the records it selects and the size of the
// first page to read of them.
struct ProductionQuery
{
    RecordSelection selection;
    int pageSize = 0;
};
