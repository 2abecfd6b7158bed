#pragma once

#include "db/recordselection.h"

// What a count found: the selection it kept to (over the plant, to the keys
// shipped when it counted) and the number of its records.
struct CountedRecords
{
    RecordSelection selection;
    int count = 0;
};
