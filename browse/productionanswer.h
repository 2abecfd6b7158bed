#pragma once

#include "browse/productionrows.h"
#include "db/recordselection.h"

#include <QMetaType>

// The answer to a ProductionQuery: the records it selected, kept to the
// highest key the query saw, their number and their first page.
struct ProductionAnswer
{
    RecordSelection selection;
    int count = 0;
    ProductionRows rows;
};

Q_DECLARE_METATYPE(ProductionAnswer)
