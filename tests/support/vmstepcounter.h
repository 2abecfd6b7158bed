#pragma once

#include <QSqlDatabase>

struct sqlite3;

// Counts the virtual machine steps of every statement a SQLite connection
// runs while the counter lives: a measure of how many rows a piece of work
// read that holds on any machine, unlike its time.
class VmStepCounter
{
public:
    // `db` must be an open QSQLITE connection of the calling thread.
    explicit VmStepCounter(const QSqlDatabase &db);
    ~VmStepCounter();

    VmStepCounter(const VmStepCounter &) = delete;
    VmStepCounter &operator=(const VmStepCounter &) = delete;

    bool isCounting() const { return m_handle != nullptr; }
    qint64 steps() const { return m_steps; }
    // How many statements ran to their end or were reset.
    int statements() const { return m_statements; }
    void reset()
    {
        m_steps = 0;
        m_statements = 0;
    }

private:
    static int traced(unsigned type, void *context, void *statement, void *detail);

    sqlite3 *m_handle = nullptr;
    qint64 m_steps = 0;
    int m_statements = 0;
};
