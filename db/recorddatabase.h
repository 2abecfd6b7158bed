#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>

class DataBaseSql;
class QSqlError;

// What a job reads its records through: a line's SQLite file (DataBaseSql)
// or the plant's PostgreSQL (PlantDatabase). Each thread that runs a
// statement has a connection of its own; a job's stop flag ends its wait and
// its running statement, and the window's shutdown ends every statement.
//
// What only a line's file has (lock waits, the file's state, the query-
// condition map) stays on DataBaseSql, which lineFile() gives.
class RecordDatabase
{
public:
    enum class Kind { LineFile, Plant };

    virtual ~RecordDatabase() = default;

    virtual Kind kind() const = 0;

    // Runs `statement` on the calling thread's connection with `values`
    // bound to its placeholders in their order and hands the executed (or
    // failed) query to `read`; false when it failed or was stopped.
    virtual bool runPrepared(const QString &statement, const QVariantList &values,
                             const std::function<void(QSqlQuery &)> &read = {}) = 0;
    // Runs a statement and returns its rows as a copy that any thread may read.
    QSqlQuery fetchDetached(const QString &statement, const QVariantList &values);

    // From now on the calling thread's statements give up as soon as *stop
    // is true or the thread is asked to stop; `stop` may be null.
    virtual void watchStopFlag(const std::atomic_bool *stop) = 0;
    // A watched stop flag has just been raised: the statements it watches
    // end now rather than at their next look at it.
    virtual void stopFlagRaised() {}
    // Ends whatever statement any connection of this database is running.
    virtual void interruptAll() = 0;

    // What a failed statement means for the operator; empty for a statement
    // stopped on purpose.
    virtual QString describe(const QSqlError &error) const = 0;

    // The line's file, for what only it has; null for the plant.
    virtual DataBaseSql *lineFile() { return nullptr; }
};
