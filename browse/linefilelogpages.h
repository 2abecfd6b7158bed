#pragma once

#include "browse/logpages.h"
#include "browse/resultpages.h"

// The pages of a log result of a line's own file, newest first: each read
// in time slices from the edge of the page shown (LogPageRead).
class LineFileLogPages : public LogPages
{
public:
    explicit LineFileLogPages(const RecordSelection &selection);

    void setCounted(const RecordSelection &counted, int count) override;
    Read read(int offset, int size) const override;
    void pageShown(int offset, const LogRows &rows) override;

private:
    ResultPages m_pages;
};
