#pragma once

#include "browse/resultpages.h"
#include "db/recordselection.h"

// A production page's query: the records it selects, the size of the first
// page to read of them and their order.
struct ProductionQuery
{
    RecordSelection selection;
    int pageSize = 0;
    ResultPages::Order order = ResultPages::Order::OldestFirst;
};
