#pragma once

#include "browse/logrows.h"

#include <functional>

class JobContext;
class RecordSelection;

// The pages of one log result as the page steps through them: the work of
// reading each page, chosen from where the page shown stands.
class LogPages
{
public:
    using Read = std::function<LogRows(JobContext &context)>;

    virtual ~LogPages() = default;

    // The result's count: `counted`, the selection its count kept to (the
    // result's, or the same over a period that ends later), holds `count`
    // records.
    virtual void setCounted(const RecordSelection &counted, int count) = 0;
    // The work of a job that reads the `size` rows from `offset` on; a page
    // that cannot be read fails the job with the reason.
    virtual Read read(int offset, int size) const = 0;
    // The page from `offset` on is shown, holding `rows`.
    virtual void pageShown(int offset, const LogRows &rows) = 0;
};
