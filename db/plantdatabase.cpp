#include "db/plantdatabase.h"

#include "db/dblog.h"
#include "db/detachedresult.h"
#include "db/plantschema.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <libpq-fe.h>

// One thread's connection: its name and what cancels its running statement.
// The cancel object is made on the connection's own thread, as libpq wants;
// PQcancel() may then be called from any thread.
struct PlantConnection
{
    QString name;
    PGconn *handle = nullptr;
    PGcancel *cancel = nullptr;
};

namespace {

PGconn *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

} // namespace

PlantDatabase::PlantDatabase(const PlantAddress &address)
    : m_address(address)
{
}

PlantDatabase::~PlantDatabase()
{
    const QList<QThread *> threads = m_connections.keys();
    for (QThread *thread : threads)
        releaseConnection(thread);
}

bool PlantDatabase::open()
{
    const QSqlDatabase db = connectionOfThread();
    if (!db.isOpen())
        m_problem = describe(db.lastError());
    else
        m_problem = schemaProblem(db);
    if (!m_problem.isEmpty())
        qCWarning(dbLog).noquote() << m_problem;
    return m_problem.isEmpty();
}

QString PlantDatabase::schemaProblem(const QSqlDatabase &db) const
{
    PlantSchema schema(db);
    const int version = schema.storedVersion();
    if (version < 0)
        return describe(QSqlError(QString(), schema.error(), QSqlError::StatementError));
    if (version == 0)
        return tr("工厂数据库 %1 中还没有产线记录的表：请先运行 rimscan-ship，由它建立这些表")
            .arg(m_address.databaseName());
    if (version > PlantSchema::Version)
        return PlantSchema::newerText(version);
    if (version < PlantSchema::Version)
        return PlantSchema::olderText(version);
    return QString();
}

QSqlDatabase PlantDatabase::connectionOfThread()
{
    QThread *thread = QThread::currentThread();
    PlantConnection *connection = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        connection = m_connections.value(thread);
    }
    if (!connection)
        connection = openConnection(thread);
    return QSqlDatabase::database(connection->name, false);
}

PlantConnection *PlantDatabase::openConnection(QThread *thread)
{
    auto *connection = new PlantConnection;
    connection->name = QStringLiteral("plant-%1-%2")
                           .arg(quintptr(this), 0, 16)
                           .arg(quintptr(thread), 0, 16);
    QSqlDatabase db = m_address.addConnection(connection->name);
    if (db.open()) {
        QSqlQuery timeout(db);
        timeout.exec(QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutMs));
        // The viewer's statements read few rows through indexes: compiling one
        // costs more than it runs, however large the planner's estimate.
        timeout.exec(QStringLiteral("SET jit = off"));
        connection->handle = handleOf(db);
        connection->cancel = connection->handle ? PQgetCancel(connection->handle) : nullptr;
        qCDebug(dbLog) << "plant connection opened on thread" << thread;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_connections.insert(thread, connection);
    }
    // `finished` is emitted by the ending thread itself, so the connection is
    // closed on the thread that used it.
    if (thread != this->thread())
        connect(thread, &QThread::finished, this, [this, thread] { releaseConnection(thread); },
                Qt::DirectConnection);
    return connection;
}

void PlantDatabase::releaseConnection(QThread *thread)
{
    PlantConnection *connection = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        connection = m_connections.take(thread);
    }
    if (!connection)
        return;
    if (connection->cancel)
        PQfreeCancel(connection->cancel);
    QSqlDatabase::database(connection->name, false).close();
    QSqlDatabase::removeDatabase(connection->name);
    delete connection;
}

// A connection the server or the network ended is dropped: the next
// statement of its thread connects again.
void PlantDatabase::dropIfLost(QThread *thread)
{
    PGconn *handle = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        const PlantConnection *connection = m_connections.value(thread);
        handle = connection ? connection->handle : nullptr;
    }
    if (!handle || PQstatus(handle) != CONNECTION_OK) {
        qCDebug(dbLog) << "plant connection lost on thread" << thread;
        releaseConnection(thread);
    }
}

void PlantDatabase::watchStopFlag(const std::atomic_bool *stop)
{
    QMutexLocker lock(&m_mutex);
    if (stop)
        m_stops.insert(QThread::currentThread(), stop);
    else
        m_stops.remove(QThread::currentThread());
}

bool PlantDatabase::stopRequested() const
{
    QThread *thread = QThread::currentThread();
    QMutexLocker lock(&m_mutex);
    const std::atomic_bool *stop = m_stops.value(thread);
    return (stop && stop->load()) || thread->isInterruptionRequested();
}

void PlantDatabase::stopFlagRaised()
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_stops.cbegin(); it != m_stops.cend(); ++it) {
        const PlantConnection *connection = m_connections.value(it.key());
        if (it.value()->load() && connection)
            cancel(*connection);
    }
}

QString PlantDatabase::describe(const QSqlError &error) const
{
    // A statement cancelled for a stop has failed on purpose: nothing to tell.
    if (error.text().contains(QLatin1String("canceling statement due to user request")))
        return QString();
    return m_address.describe(error);
}

bool PlantDatabase::runPrepared(const QString &statement, const QVariantList &values,
                                const std::function<void(QSqlQuery &)> &read)
{
    const bool ran = runOnConnection(statement, values, read);
    if (!ran)
        dropIfLost(QThread::currentThread());
    return ran;
}

// Holds the thread's connection only while the statement runs, so that a
// lost one can be dropped afterwards.
bool PlantDatabase::runOnConnection(const QString &statement, const QVariantList &values,
                                    const std::function<void(QSqlQuery &)> &read)
{
    const QSqlDatabase db = connectionOfThread();
    // Not forward only: libpq holds a result's rows in the client anyway, so
    // a reader may go back to a row it has read (a page's last key). A
    // connection that could not be opened fails with the driver's reason.
    QSqlQuery query = db.isOpen() ? QSqlQuery(db) : DetachedResult::failed(statement, db.lastError());
    // A stop raised before the statement reached the server has nothing to cancel.
    bool ran = db.isOpen() && !stopRequested() && query.prepare(statement);
    if (ran) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        ran = query.exec();
    }
    if (read)
        read(query);
    return ran;
}

qint64 PlantDatabase::fetchCount(const QString &statement, const QVariantList &values,
                                 QString *problem)
{
    qint64 count = -1;
    QSqlError error;
    runPrepared(statement, values, [&](QSqlQuery &query) {
        if (query.isActive() && query.next())
            count = query.value(0).toLongLong();
        error = query.lastError();
    });
    if (problem)
        *problem = count < 0 ? describe(error) : QString();
    return count;
}

void PlantDatabase::interruptAll()
{
    QMutexLocker lock(&m_mutex);
    for (const PlantConnection *connection : qAsConst(m_connections))
        cancel(*connection);
}

void PlantDatabase::cancel(const PlantConnection &connection)
{
    char reason[256] = {};
    if (connection.cancel && !PQcancel(connection.cancel, reason, sizeof reason))
        qCDebug(dbLog) << "plant cancel refused:" << reason;
}

QString PlantDatabase::serverIdentity()
{
    QString identity;
    runPrepared(QStringLiteral("SELECT oid, pg_postmaster_start_time() FROM pg_database "
                               "WHERE datname = current_database()"),
                {}, [&identity](QSqlQuery &query) {
                    if (query.isActive() && query.next())
                        identity = query.value(0).toString() + QLatin1Char('@')
                            + query.value(1).toDateTime().toString(Qt::ISODateWithMs);
                });
    return identity;
}
