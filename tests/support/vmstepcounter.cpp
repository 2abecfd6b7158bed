#include "tests/support/vmstepcounter.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

VmStepCounter::VmStepCounter(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    // A statement's profile event comes when it ends or is reset: its steps
    // since the last one are taken then.
    sqlite3_trace_v2(m_handle, SQLITE_TRACE_PROFILE, &VmStepCounter::traced, this);
}

VmStepCounter::~VmStepCounter()
{
    if (m_handle)
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}

int VmStepCounter::traced(unsigned type, void *context, void *statement, void *)
{
    if (type == SQLITE_TRACE_PROFILE) {
        auto *counter = static_cast<VmStepCounter *>(context);
        counter->m_steps += sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement),
                                                SQLITE_STMTSTATUS_VM_STEP, 1);
        ++counter->m_statements;
    }
    return 0;
}
