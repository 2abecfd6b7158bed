#pragma once

#include "browse/recordpages.h"
#include "db/plantrecords.h"

// The pages of a production or log result over the plant: a step to the page next
// to the one shown continues from that page's first or last record, the
// last page is read from the result's end, any other page by its position.
class PlantPages : public RecordPages
{
public:
    explicit PlantPages(const PlantRecords &records);

    void setCounted(const RecordSelection &counted, int count) override;
    BoundStatement pageStatement(int offset, int size) const override;
    void pageShown(int offset, const ProductionRows &rows) override;
    // The same for a page of `rows` rows from the record `first` to `last`.
    void pageShown(int offset, int rows, const PlantRecords::Key &first,
                   const PlantRecords::Key &last);

private:
    PlantRecords m_records;
    int m_count = 0;
    int m_shownOffset = 0;
    int m_shownRows = 0;
    PlantRecords::Key m_first;
    PlantRecords::Key m_last;
};
