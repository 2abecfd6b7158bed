#pragma once

#include "db/plantaddress.h"
#include "db/recorddatabase.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

class QThread;
struct PlantConnection;

// The plant's PostgreSQL database as the viewer reads it: each thread that
// runs a statement opens a connection of its own, closed when the thread
// ends, so no connection is used by two threads. The server ends any
// statement that runs longer than StatementTimeoutMs, and interruptAll()
// ends the running ones at once, from any thread; a job's stop flag cancels
// the statement of its own thread's connection. A
// connection that was lost is dropped, so the next statement reconnects.
class PlantDatabase : public QObject, public RecordDatabase
{
    Q_OBJECT

public:
    explicit PlantDatabase(const PlantAddress &address);
    ~PlantDatabase() override;

    const PlantAddress &address() const { return m_address; }

    // Opens the calling thread's connection and checks that the plant's
    // schema is one this program reads; false, with problem() naming what to
    // do, when the server refused, cannot be reached or has no such schema.
    bool open();
    QString problem() const { return m_problem; }

    // Runs `statement` on the calling thread's connection with `values`
    // bound to its placeholders in their order and hands the executed (or
    // failed) query to `read`; false when it failed or was cancelled.
    Kind kind() const override { return Kind::Plant; }

    bool runPrepared(const QString &statement, const QVariantList &values,
                     const std::function<void(QSqlQuery &)> &read = {}) override;
    // The first column of a counting statement's row; -1 when it failed,
    // with what it means for the operator in `problem` where one is given.
    qint64 fetchCount(const QString &statement, const QVariantList &values,
                      QString *problem = nullptr);

    // Asks the server to cancel the statement each connection is running.
    void interruptAll() override;
    void watchStopFlag(const std::atomic_bool *stop) override;
    // Cancels the statements of the connections whose watched flag is up.
    void stopFlagRaised() override;

    // Which server and database the connections read: the database's oid
    // and the server's start time, so a restarted server or a database made
    // anew tells apart from the one read before; empty when unreachable.
    QString serverIdentity();

    // What a failed statement means for the operator, naming what to do.
    QString describe(const QSqlError &error) const override;

    static constexpr int StatementTimeoutMs = 30000;

private:
    bool runOnConnection(const QString &statement, const QVariantList &values,
                         const std::function<void(QSqlQuery &)> &read);
    QSqlDatabase connectionOfThread();
    PlantConnection *openConnection(QThread *thread);
    void releaseConnection(QThread *thread);
    void dropIfLost(QThread *thread);
    QString schemaProblem(const QSqlDatabase &db) const;
    bool stopRequested() const;
    static void cancel(const PlantConnection &connection);

    PlantAddress m_address;
    QString m_problem;
    mutable QMutex m_mutex;
    QHash<QThread *, PlantConnection *> m_connections;
    // The stop flag each thread's statements watch.
    QHash<QThread *, const std::atomic_bool *> m_stops;
};
