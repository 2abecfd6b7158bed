/*
 * Times bound statements through the SQLite C API. runMs() prepares, binds, steps and finalizes
 * one statement after another under a single clock, and medianMs() repeats that. An error reported
 * by SQLite goes through fail(), which keeps the connection's message; further up it turns into a
 * null statement and then -1. Row count and error text are members, so they tell of the latest run
 * and the latest error.
 */
#include "tests/benchmarks/sqlitereference.h"

#include <QElapsedTimer>
#include <QFile>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr int BusyTimeoutMs = 60 * 1000;

// Reads a column as the Qt driver does: by the type it is stored in.
void readColumn(sqlite3_stmt *statement, int column)
{
    // The values are dropped: the calls are made for the cost of fetching them. A NULL falls to
    // the default, as there is nothing to fetch.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        sqlite3_column_double(statement, column);
        break;
    case SQLITE_BLOB:
        sqlite3_column_blob(statement, column);
        // The length is asked for after the pointer, so that it belongs to the form just fetched.
        sqlite3_column_bytes(statement, column);
        break;
    case SQLITE_TEXT:
        sqlite3_column_text(statement, column);
        sqlite3_column_bytes(statement, column);
        break;
    default:
        break;
    }
}

} // namespace

SqliteReference::SqliteReference(const QString &path)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY,
                        nullptr)
        != SQLITE_OK) {
        // The message has to be read before the handle is closed. SQLite usually hands out a
        // handle even when opening fails, so it must be closed here; setting it to null afterwards
        // makes isOpen() false and the destructor's close a no-op.
        fail();
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

SqliteReference::~SqliteReference()
{
    sqlite3_close(m_db);
}

double SqliteReference::runMs(const QVector<BoundStatement> &statements)
{
    m_rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (const BoundStatement &statement : statements) {
        sqlite3_stmt *stmt = prepared(statement);
        const bool ran = stmt && stepThrough(stmt);
        // Finalizing a null statement does nothing, so this also serves a failed prepare.
        sqlite3_finalize(stmt);
        // The first failure ends the run; m_rows then holds the rows stepped through until there.
        if (!ran)
            return -1;
    }
    // Nanoseconds keep the fraction of short runs: 1250000 ns are 1.25 ms.
    return clock.nsecsElapsed() / 1e6;
}

double SqliteReference::medianMs(const QVector<BoundStatement> &statements, int runs)
{
    if (runMs(statements) < 0)
        return -1;
    QVector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = runMs(statements);
        if (ms < 0)
            return -1;
        times << ms;
    }
    std::sort(times.begin(), times.end());
    // Five runs give the third smallest time; an even number gives the upper of the two middle
    // ones, so 4 runs give index 2. With no runs there is no median, hence -1.
    return times.isEmpty() ? -1 : times.at(times.size() / 2);
}

qint64 SqliteReference::pagesRead() const
{
    int current = 0;
    int highest = 0;
    // The final 0 leaves the counter running, so the pages of one run are the difference between
    // two calls.
    if (!m_db
        || sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0)
            != SQLITE_OK)
        return 0;
    return current;
}

// Prepared on every run: the viewer's readers prepare theirs per request too.
sqlite3_stmt *SqliteReference::prepared(const BoundStatement &statement)
{
    if (!m_db)
        return nullptr;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = statement.text.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK
        || !bind(stmt, statement.values)) {
        // The message is taken before the statement is finalized, while the failed call is still
        // the connection's latest.
        fail();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

bool SqliteReference::bind(sqlite3_stmt *statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int bound = SQLITE_OK;
        switch (value.userType()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLite numbers parameters from 1, the list from 0. SQLITE_TRANSIENT makes SQLite
            // copy the bytes, which is needed because the local array is gone before the statement
            // is stepped.
            bound = sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()),
                                      SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            bound = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Double:
            bound = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        default:
            // Other types are bound as integers, so true becomes 1; an invalid QVariant becomes
            // SQL NULL.
            bound = value.isNull() ? sqlite3_bind_null(statement, i + 1)
                                   : sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
        if (bound != SQLITE_OK)
            return false;
    }
    return true;
}

bool SqliteReference::stepThrough(sqlite3_stmt *statement)
{
    const int columns = sqlite3_column_count(statement);
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        ++m_rows;
        for (int column = 0; column < columns; ++column)
            readColumn(statement, column);
    }
    // The loop ends on SQLITE_DONE or on an error, such as a lock held beyond the busy timeout.
    // fail() returns false, which makes it the result here.
    return stepped == SQLITE_DONE || fail();
}

bool SqliteReference::fail()
{
    // The handle is null here only when SQLite could not allocate one while opening, so there is
    // no connection to ask for a message.
    m_errorText = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                       : QStringLiteral("out of memory");
    return false;
}
