#pragma once

#include "browse/resultpages.h"
#include "db/recordselection.h"

#include <QString>

#include <optional>

// A production page's query: the records it selects (of one line of the
// plant, or of all lines where there is none), the size of the first page
// to read of them and their order.
struct ProductionQuery
{
    RecordSelection selection;
    std::optional<QString> line;
    int pageSize = 0;
    ResultPages::Order order = ResultPages::Order::OldestFirst;
};
