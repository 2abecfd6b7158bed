#pragma once

#include "db/recordselection.h"

#include <QVariantMap>

// The selection a page's query-condition map stands for (Type 1 and 2:
// production records of one or all models, 3: log records of a class, 4:
// every production record), for the pages that still describe their
// queries as maps; the counting itself takes the selection.
namespace ConditionSelection {

RecordSelection of(const QVariantMap &condition);

} // namespace ConditionSelection
