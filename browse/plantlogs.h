#pragma once

#include "browse/logsource.h"

// The log records of the plant's database, of one line or of all lines:
// counted at the keys shipped (ShippedCount) and paged by the plant's key
// (PlantRecords, PlantLogPages) within them.
class PlantLogs : public LogSource
{
public:
    Count count(const RecordSelection &selection,
                const std::optional<QString> &line) const override;
    std::unique_ptr<LogPages> pages(const RecordSelection &selection,
                                    const std::optional<QString> &line) const override;
    bool hasLines() const override { return true; }
};
