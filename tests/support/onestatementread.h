#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class DataBaseSql;

// Reads every row of one statement on a thread of its own, through its own
// connection of `db`: the read lock is held from the first row to the last,
// the way an export in one statement would hold it.
//
// Destroying it asks the thread to stop, aborts the statement and waits for
// it, so a test that fails half-way never leaves it running.
class OneStatementRead : public QThread
{
public:
    OneStatementRead(DataBaseSql *db, const QString &statement);
    ~OneStatementRead() override;

    // Rows read and how long the statement ran, once the thread has ended.
    int rows() const { return m_rows; }
    qint64 elapsedMs() const { return m_elapsedMs; }

protected:
    void run() override;

private:
    DataBaseSql *m_db;
    QString m_statement;
    std::atomic<int> m_rows{0};
    std::atomic<qint64> m_elapsedMs{0};
};
