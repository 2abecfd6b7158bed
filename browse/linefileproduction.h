#pragma once

#include "browse/productionsource.h"

// The production records of a line's own file: counted in slices of the
// period and paged along its time index (CheckData, ResultPages).
class LineFileProduction : public ProductionSource
{
public:
    Work query(const ProductionQuery &query) const override;
    std::unique_ptr<RecordPages> pages(const ProductionQuery &query) const override;
    BoundStatement pictureOf(const ProductionRows::Row &row) const override;
    bool hasLines() const override { return false; }
};
