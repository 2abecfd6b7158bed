#pragma once

#include "browse/productionrows.h"
#include "db/recordselection.h"

#include <QMetaType>
#include <QString>

// The answer to a ProductionQuery: the records it selected, kept to the
// highest key the query saw, their number and their first page.
struct ProductionAnswer
{
    RecordSelection selection;
    int count = 0;
    ProductionRows rows;
    // Why the count or the page could not be read, for the operator; empty
    // when both were, and for a query stopped on purpose.
    QString failure;
};

Q_DECLARE_METATYPE(ProductionAnswer)
