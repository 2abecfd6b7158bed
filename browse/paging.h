#pragma once

// Page arithmetic shared by the production and the log pages.
//
// Pages stay aligned to the page size: an offset is always a multiple of the
// size in use, so the page shown and the indicator always agree, also after
// the last page and after the size has been changed between steps.
namespace Paging {

// Number of pages for `count` records, rounded up; 0 for no records.
int pageCount(int count, int size);

// 1-based number of the page that starts at `offset`.
int pageNumber(int offset, int size);

// True when the page at `offset` holds the last record.
bool isLastPage(int offset, int count, int size);

// Moves `offset` to the next page; false (offset unchanged but aligned) when
// the page at `offset` is already the last one.
bool stepNext(int &offset, int count, int size);

// Moves `offset` to the previous page; false when it is already the first.
bool stepPrevious(int &offset, int size);

} // namespace Paging
