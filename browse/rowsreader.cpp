#include "browse/rowsreader.h"

#include "db/databasesql.h"
#include "db/stopflagwatch.h"

#include <QSqlError>
#include <QThread>

RowsReader::RowsReader(DataBaseSql *db, Decoder decode)
    : m_pDB(db)
    , m_Decode(std::move(decode))
{
    qRegisterMetaType<RowsReader::Answer>();
}

void RowsReader::read(int serial, const QString &statement, const StopFlag &stop)
{
    Answer answer = run(serial, statement, stop);
    // A statement stopped on purpose has not failed, whatever it says: a lock
    // wait cut short reads as busy.
    answer.stopped = *stop || QThread::currentThread()->isInterruptionRequested();
    emit answered(answer);
}

RowsReader::Answer RowsReader::run(int serial, const QString &statement,
                                   const StopFlag &stop) const
{
    Answer answer;
    answer.serial = serial;
    if (*stop)
        return answer;
    const StopFlagWatch watch(*m_pDB, stop.get());
    // The rows are copied first, so the statement's read lock is released
    // before any picture is decoded.
    answer.rows = m_pDB->fetchDetached(statement);
    if (m_Decode && !answer.rows.lastError().isValid())
        answer.decoded = m_Decode(answer.rows);
    return answer;
}
