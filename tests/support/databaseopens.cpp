/*
 * Registers a copy of SQLite's default file system as the new default and counts main database
 * files in its open hook, then restores the former default on destruction. The counters are
 * globals under one mutex, since SQLite calls the hook on whichever thread opens a connection.
 */
#include "tests/support/databaseopens.h"

#include <QMutex>
#include <QSet>
#include <QThread>

#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_counting;
QMutex g_mutex;
int g_opens = 0;
// The kernel hands out thread ids in turn, so a short run sees none twice.
QSet<long> g_threads;
QSet<const QThread *> g_leftOut;

int countingOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    // SQLite sets this flag for a connection's main file, not for its journals or temporary files.
    if (flags & SQLITE_OPEN_MAIN_DB) {
        const QMutexLocker lock(&g_mutex);
        if (!g_leftOut.contains(QThread::currentThread())) {
            ++g_opens;
            g_threads.insert(syscall(SYS_gettid));
        }
    }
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
    {
        const QMutexLocker lock(&g_mutex);
        g_opens = 0;
        g_threads.clear();
        g_leftOut.clear();
    }
    m_bCounting = sqlite3_vfs_register(&g_counting, 1) == SQLITE_OK;
}

DatabaseOpens::~DatabaseOpens()
{
    if (!m_bCounting)
        return;
    // SQLite picks some other file system as default once the current one is unregistered, so the
    // former one is then named explicitly.
    sqlite3_vfs_unregister(&g_counting);
    sqlite3_vfs_register(g_base, 1);
}

int DatabaseOpens::count() const
{
    const QMutexLocker lock(&g_mutex);
    return g_opens;
}

void DatabaseOpens::leaveOut(const QThread *thread)
{
    const QMutexLocker lock(&g_mutex);
    g_leftOut.insert(thread);
}

int DatabaseOpens::threads() const
{
    const QMutexLocker lock(&g_mutex);
    return g_threads.size();
}
