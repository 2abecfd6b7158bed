/*
 * Does integer arithmetic on pages and offsets; a size must be at least 1, since it is divided by.
 */
#include "browse/paging.h"

namespace Paging {

namespace {

int aligned(int offset, int size)
{
    // Offset 120 at size 50 gives 2 * 50 = 100.
    return offset <= 0 ? 0 : offset / size * size;
}

} // namespace

int pageCount(int count, int size)
{
    // 101 records at size 50 give 150 / 50 = 3 pages.
    return count <= 0 ? 0 : (count + size - 1) / size;
}

int pageNumber(int offset, int size)
{
    return aligned(offset, size) / size + 1;
}

bool isLastPage(int offset, int count, int size)
{
    return aligned(offset, size) + size >= count;
}

bool stepNext(int &offset, int count, int size)
{
    offset = aligned(offset, size);
    if (offset + size >= count)
        return false;
    offset += size;
    return true;
}

bool stepPrevious(int &offset, int size)
{
    offset = aligned(offset, size);
    if (offset <= 0)
        return false;
    offset -= size;
    return true;
}

} // namespace Paging
