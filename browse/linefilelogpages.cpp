#include "browse/linefilelogpages.h"

#include "browse/logpageread.h"

LineFileLogPages::LineFileLogPages(const RecordSelection &selection)
    : m_pages(selection, ResultPages::Order::NewestFirst)
{
}

// A later count over a period that ends later keeps the steps from the page
// shown continuing from its edge rows.
void LineFileLogPages::setCounted(const RecordSelection &counted, int count)
{
    m_pages.extend(counted, count);
}

LogPages::Read LineFileLogPages::read(int offset, int size) const
{
    return LogPageRead(m_pages, offset, size);
}

void LineFileLogPages::pageShown(int offset, const LogRows &rows)
{
    m_pages.pageShown(offset, rows.rows.size(), rows.first, rows.last);
}
