#pragma once

#include "browse/countedrecords.h"
#include "db/plantrecords.h"

class JobContext;

// The work of a job that counts the plant's records of a selection as they
// are now, and reads the keys shipped of the line (or of every line) in the
// same statement (PlantRecords::countWithShippedKeys()): the count holds
// exactly the records that pages kept to those keys show, whatever the
// shipper adds meanwhile. A count that cannot be read fails the job with the
// reason.
class ShippedCount
{
public:
    explicit ShippedCount(const PlantRecords &records);

    CountedRecords operator()(JobContext &context) const;

private:
    PlantRecords m_records;
};
