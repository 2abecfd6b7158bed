#pragma once

#include "browse/logsource.h"

// The log records of a line's own file: counted in slices of the period
// (RecordCount) and paged walking its time index (LineFileLogPages).
class LineFileLogs : public LogSource
{
public:
    Count count(const RecordSelection &selection,
                const std::optional<QString> &line) const override;
    std::unique_ptr<LogPages> pages(const RecordSelection &selection,
                                    const std::optional<QString> &line) const override;
    bool hasLines() const override { return false; }
};
