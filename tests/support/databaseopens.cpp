#include "tests/support/databaseopens.h"

#include <sqlite3.h>

#include <atomic>

namespace {

sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_counting;
std::atomic_int g_opens{0};

int countingOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if (flags & SQLITE_OPEN_MAIN_DB)
        ++g_opens;
    return g_base->xOpen(g_base, name, file, flags, outFlags);
}

} // namespace

DatabaseOpens::DatabaseOpens()
{
    sqlite3_initialize();
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return;
    // Everything but the opening is the default file system's own.
    g_counting = *g_base;
    g_counting.zName = "rimscan-counting";
    g_counting.pNext = nullptr;
    g_counting.xOpen = &countingOpen;
    g_opens = 0;
    m_bCounting = sqlite3_vfs_register(&g_counting, 1) == SQLITE_OK;
}

DatabaseOpens::~DatabaseOpens()
{
    if (!m_bCounting)
        return;
    sqlite3_vfs_unregister(&g_counting);
    sqlite3_vfs_register(g_base, 1);
}

int DatabaseOpens::count() const
{
    return g_opens;
}
