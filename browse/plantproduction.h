#pragma once

#include "browse/productionsource.h"

#include <QCoreApplication>

class PlantRecords;

// The production records of the plant's database, of one line or of all
// lines: counted at the keys shipped (ShippedCount) and paged by the plant's
// key (PlantRecords, PlantPages) within them.
class PlantProduction : public ProductionSource
{
    Q_DECLARE_TR_FUNCTIONS(PlantProduction)

public:
    Work query(const ProductionQuery &query) const override;
    std::unique_ptr<RecordPages> pages(const ProductionQuery &query) const override;
    BoundStatement pictureOf(const ProductionRows::Row &row) const override;
    bool hasLines() const override { return true; }

private:
    static PlantRecords recordsOf(const ProductionQuery &query);
    static ProductionAnswer read(JobContext &context, const ProductionQuery &query);
};
