#pragma once

#include "browse/recordpages.h"
#include "db/plantrecords.h"

// The pages of a production or log result over the plant, kept to the keys
// shipped when it was counted: a step to the page next to the one shown
// continues from that page's first or last record, the last page is read
// from the result's end, any other page by its position.
class PlantPages : public RecordPages
{
public:
    explicit PlantPages(const PlantRecords &records);

    // Plant pages are found by key or position on the server: no slices.
    void setCounted(const RecordSelection &counted, int count, const SliceTable &slices) override;
    const SliceTable &slices() const override { return m_noSlices; }
    BoundStatement pageStatement(int offset, int size) const override;
    void pageShown(int offset, const ProductionRows &rows) override;
    // The same for a page of `rows` rows from the record `first` to `last`.
    void pageShown(int offset, int rows, const PlantRecords::Key &first,
                   const PlantRecords::Key &last);

private:
    PlantRecords m_records;
    const SliceTable m_noSlices;
    int m_count = 0;
    int m_shownOffset = 0;
    int m_shownRows = 0;
    PlantRecords::Key m_first;
    PlantRecords::Key m_last;
};
