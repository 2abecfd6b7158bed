#pragma once

#include "browse/countedrecords.h"
#include "db/plantrecords.h"

class JobContext;

// The work of a job that counts the plant's records of a selection as they
// are now: it reads the keys shipped of the line (or of every line) first,
// then counts the records at or below them. The rows of those keys were
// committed with them, so the count holds exactly the records that pages
// kept to the same keys show, whatever the shipper adds meanwhile. A count
// that cannot be read fails the job with the reason.
class ShippedCount
{
public:
    explicit ShippedCount(const PlantRecords &records);

    CountedRecords operator()(JobContext &context) const;

private:
    PlantRecords m_records;
};
