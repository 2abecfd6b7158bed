#pragma once

#include "browse/logpages.h"
#include "browse/plantpages.h"

// The pages of a log result over the plant, newest first: each read by one
// statement of PlantPages, which continues from the page shown.
class PlantLogPages : public LogPages
{
public:
    explicit PlantLogPages(const PlantRecords &records);

    void setCounted(const RecordSelection &counted, int count) override;
    Read read(int offset, int size) const override;
    void pageShown(int offset, const LogRows &rows) override;

private:
    PlantPages m_pages;
};
