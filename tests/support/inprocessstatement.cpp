/*
 * Opens a database file, binds a statement's values, steps through the rows and keeps the step
 * count and the time taken. Each run() opens and closes its own connection. The step count doubles
 * as the success flag, with -1 for failure.
 */
#include "tests/support/inprocessstatement.h"

#include <QElapsedTimer>

#include <sqlite3.h>

namespace {

bool bindAll(sqlite3_stmt *query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int bound = SQLITE_OK;
        if (value.userType() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the bytes, since
            // the local array is gone before the first step.
            bound = sqlite3_bind_blob(query, i + 1, bytes.constData(), bytes.size(),
                                      SQLITE_TRANSIENT);
        } else if (value.userType() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            bound = sqlite3_bind_text(query, i + 1, text.constData(), text.size(),
                                      SQLITE_TRANSIENT);
        } else {
            bound = sqlite3_bind_int64(query, i + 1, value.toLongLong());
        }
        if (bound != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

InProcessStatement::InProcessStatement(const QString &path, const BoundStatement &statement)
    : m_strPath(path)
    , m_statement(statement)
{
}

bool InProcessStatement::run()
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
    m_nSteps = -1;
    QElapsedTimer clock;
    clock.start();
    if (sqlite3_open_v2(qPrintable(m_strPath), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, m_statement.text.toUtf8().constData(), -1, &query, nullptr)
            == SQLITE_OK
        && bindAll(query, m_statement.values)) {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        }
        // The counter belongs to the statement, so it is read before finalizing.
        if (step == SQLITE_DONE)
            m_nSteps = sqlite3_stmt_status(query, SQLITE_STMTSTATUS_VM_STEP, 0);
    }
    // Includes opening and preparing, not just stepping.
    m_dMs = clock.nsecsElapsed() / 1e6;
    // Both calls accept null, so failed paths end here too. The statement goes first, because
    // sqlite3_close() refuses a connection with unfinalized statements.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return m_nSteps >= 0;
}
