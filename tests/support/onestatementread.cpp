/*
 * Steps through a statement's rows on the thread and stores the count and time for its owner.
 */
#include "tests/support/onestatementread.h"

#include "db/databasesql.h"

#include <QElapsedTimer>
#include <QSqlQuery>

OneStatementRead::OneStatementRead(DataBaseSql *db, const QString &statement)
    : m_db(db)
    , m_statement(statement)
{
}

OneStatementRead::~OneStatementRead()
{
    requestInterruption();
    // The flag is looked at only between rows, so a statement busy inside one needs the interrupt,
    // or wait() would last until its next row.
    m_db->interruptAll();
    wait();
}

void OneStatementRead::run()
{
    QElapsedTimer clock;
    clock.start();
    {
        QSqlQuery rows;
        m_db->execSql(m_statement, rows);
        int count = 0;
        while (!isInterruptionRequested() && rows.next()) {
            rows.value(0).toString();
            ++count;
        }
        m_rows = count;
    }
    m_elapsedMs = clock.elapsed();
}
