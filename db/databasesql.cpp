#include "db/databasesql.h"

#include "db/detachedresult.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>

// What a connection's lock waits and long statements look at; touched by
// its own thread, apart from `stop`, which the thread sets up itself.
struct ConnectionState
{
    QThread *thread = nullptr;
    sqlite3 *handle = nullptr;
    std::atomic<const std::atomic_bool *> stop{nullptr};
    int generation = 0;   // of the file the connection was opened on
    QElapsedTimer lockWait;
    qint64 lockWaitedMs = 0;   // all naps so far, for lockWaitMs()
    std::atomic<qint64> napEnds{0};   // on the clock of waitClock(), for isWaitingForLock()

    bool stopRequested() const
    {
        const std::atomic_bool *flag = stop.load();
        return (flag && flag->load()) || thread->isInterruptionRequested();
    }
};

namespace {

const QString SqliteDriver = QStringLiteral("QSQLITE");
const QString SqliteBusyCode = QString::number(SQLITE_BUSY);

// Virtual machine steps between two looks at the stop request of a running
// statement: a cancel cuts even a long count within milliseconds.
constexpr int StepsBetweenLooks = 1000;

// One monotonic clock for the process, read by any thread.
qint64 waitClockMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// A connection counts as waiting for a lock this long after its last nap.
constexpr qint64 WaitingGraceMs = 100;

int napMs(int attempt)
{
    static const int naps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
    return naps[std::min<size_t>(size_t(attempt), std::size(naps) - 1)];
}

// SQLite's busy handler: waits in short naps for a lock held by another
// process, for at most the busy timeout, and gives up at once when the
// connection's thread is asked to stop.
int waitForLock(void *context, int attempt)
{
    auto *state = static_cast<ConnectionState *>(context);
    if (attempt == 0)
        state->lockWait.start();
    if (state->stopRequested() || state->lockWait.elapsed() >= DataBaseSql::BusyTimeoutMs)
        return 0;
    const int nap = napMs(attempt);
    state->napEnds = waitClockMs() + nap;
    QThread::msleep(nap);
    state->lockWaitedMs += nap;
    return state->stopRequested() ? 0 : 1;
}

// SQLite's progress handler: a non-zero answer interrupts the statement.
int lookAtStop(void *context)
{
    return static_cast<const ConnectionState *>(context)->stopRequested() ? 1 : 0;
}

// What tells one file from another at the same path: a file deleted and
// written anew, or replaced by a copy, has another identity. Empty when
// there is no file. `version` tells whether the file has been written since.
QByteArray identityOf(const QString &path, QByteArray *version = nullptr)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    if (version) {
        *version = QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ':'
            + QByteArray::number(qint64(info.st_size));
    }
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

} // namespace

DataBaseSql::DataBaseSql(const QString &dataBaseName, const QString &driver)
    : QObject(nullptr)
    , m_pDatabase(new QSqlDatabase(QSqlDatabase::addDatabase(driver, dataBaseName)))
    , m_strDriver(driver)
    , m_strPath(dataBaseName)
    , m_pOwnerThread(QThread::currentThread())
{
    if (m_strDriver == SqliteDriver) {
        m_pDatabase->setDatabaseName(dataBaseName);
        setConnectOptions(QString());
    }
}

DataBaseSql::~DataBaseSql()
{
    const QList<QThread *> threads = m_threadConnections.keys();
    for (QThread *thread : threads)
        releaseThreadConnection(thread);
    if (m_pDatabase->isOpen())
        m_pDatabase->close();
    const QString name = m_pDatabase->connectionName();
    delete m_pDatabase;
    QSqlDatabase::removeDatabase(name);
    qDeleteAll(m_states);
}

void DataBaseSql::setConnectOptions(const QString &options)
{
    QStringList all{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs)};
    if (!options.isEmpty())
        all << options;
    m_strConnectOptions = all.join(QLatin1Char(';'));
    m_pDatabase->setConnectOptions(m_strConnectOptions);
}

bool DataBaseSql::openDataBase()
{
    m_bOpened = m_pDatabase->open();
    if (m_bOpened) {
        m_fileIdentity = identityOf(m_strPath, &m_fileVersion);
        registerHandle(m_pOwnerThread, *m_pDatabase);
    }
    return m_bOpened;
}

DataBaseSql::FileState DataBaseSql::checkFile()
{
    QByteArray version;
    const QByteArray identity = identityOf(m_strPath, &version);
    if (identity.isEmpty())
        return FileState::Missing;
    // A file written since the last look is read afresh: a connection's page
    // cache trusts pages that a write outside the database's own protocol (a
    // copy over it, damage) may have changed.
    const bool written = version != m_fileVersion;
    m_fileVersion = version;
    if (identity == m_fileIdentity) {
        if (written)
            ++m_nGeneration;
        return FileState::Same;
    }
    m_fileIdentity = identity;
    ++m_nGeneration;
    return FileState::Replaced;
}

// After start-up a connection opens only a file that exists: a file that is
// gone is never replaced by a new empty one.
void DataBaseSql::openExistingFile(QThread *thread, QSqlDatabase &db) const
{
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(m_strPath).absoluteFilePath())
                           .toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    db.setConnectOptions(m_strConnectOptions + QStringLiteral(";QSQLITE_OPEN_URI"));
    stateOf(thread)->generation = m_nGeneration;
    if (db.open())
        registerHandle(thread, db);
}

// A thread whose connection was opened on a file since replaced opens the
// file now at the path before its next statement.
void DataBaseSql::followFile(QThread *thread, QSqlDatabase &db) const
{
    if (stateOf(thread)->generation == m_nGeneration)
        return;
    db.close();
    openExistingFile(thread, db);
}

QSqlDatabase DataBaseSql::database() const
{
    QThread *thread = QThread::currentThread();
    if (thread == m_pOwnerThread) {
        if (m_bOpened)
            followFile(thread, *m_pDatabase);
        return *m_pDatabase;
    }
    QString name;
    {
        QMutexLocker lock(&m_mutex);
        name = m_threadConnections.value(thread);
    }
    if (name.isEmpty())
        return openThreadConnection(thread);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!m_bOpened)
        return db;
    // A thread that asked before the file was opened opens its connection now.
    if (!db.isOpen())
        openExistingFile(thread, db);
    followFile(thread, db);
    return db;
}

QString DataBaseSql::threadConnectionName(const QThread *thread) const
{
    return QStringLiteral("%1@%2").arg(m_pDatabase->connectionName())
        .arg(quintptr(thread), 0, 16);
}

QSqlDatabase DataBaseSql::openThreadConnection(QThread *thread) const
{
    const QString name = threadConnectionName(thread);
    QSqlDatabase db = QSqlDatabase::addDatabase(m_strDriver, name);
    if (m_bOpened)
        openExistingFile(thread, db);
    {
        QMutexLocker lock(&m_mutex);
        m_threadConnections.insert(thread, name);
    }
    // `finished` is emitted by the ending thread itself, so the connection is
    // closed on the thread that used it.
    connect(thread, &QThread::finished, this,
            [this, thread] { releaseThreadConnection(thread); }, Qt::DirectConnection);
    return db;
}

void DataBaseSql::releaseThreadConnection(QThread *thread) const
{
    QString name;
    ConnectionState *state = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        name = m_threadConnections.take(thread);
        state = m_states.take(thread);
    }
    if (!name.isEmpty()) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    delete state;
}

void DataBaseSql::registerHandle(QThread *thread, const QSqlDatabase &db) const
{
    if (m_strDriver != SqliteDriver)
        return;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    ConnectionState *state = stateOf(thread);
    state->handle = *static_cast<sqlite3 *const *>(handle.constData());
    // These replace the driver's plain busy timeout by one that a stop request cuts.
    sqlite3_busy_handler(state->handle, &waitForLock, state);
    sqlite3_progress_handler(state->handle, StepsBetweenLooks, &lookAtStop, state);
}

ConnectionState *DataBaseSql::stateOf(QThread *thread) const
{
    QMutexLocker lock(&m_mutex);
    ConnectionState *&state = m_states[thread];
    if (!state) {
        state = new ConnectionState;
        state->thread = thread;
    }
    return state;
}

void DataBaseSql::interruptAll()
{
    QMutexLocker lock(&m_mutex);
    for (const ConnectionState *state : qAsConst(m_states)) {
        if (state->handle)
            sqlite3_interrupt(state->handle);
    }
}

void DataBaseSql::watchStopFlag(const std::atomic_bool *stop)
{
    stateOf(QThread::currentThread())->stop = stop;
}

bool DataBaseSql::isWaitingForLock() const
{
    const qint64 now = waitClockMs();
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_states.cbegin(), m_states.cend(), [now](const ConnectionState *state) {
        return state->napEnds + WaitingGraceMs > now;
    });
}

qint64 DataBaseSql::lockWaitMs() const
{
    return stateOf(QThread::currentThread())->lockWaitedMs;
}

bool DataBaseSql::stopRequested() const
{
    return stateOf(QThread::currentThread())->stopRequested();
}

// A reader can meet SQLITE_BUSY without SQLite calling the busy handler (a
// writer's commit caught half-way, where waiting could deadlock); such a
// statement is tried again within the busy timeout, unless a stop is asked.
bool DataBaseSql::runStatement(QSqlQuery &query, const QString &statement) const
{
    return retryWhileBusy(query, [&] { return query.exec(statement); });
}

bool DataBaseSql::execPrepared(QSqlQuery &query) const
{
    return retryWhileBusy(query, [&] { return query.exec(); });
}

bool DataBaseSql::retryWhileBusy(const QSqlQuery &query, const std::function<bool()> &exec) const
{
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0;; ++attempt) {
        if (exec())
            return true;
        if (query.lastError().nativeErrorCode() != SqliteBusyCode || stopRequested()
            || clock.elapsed() >= BusyTimeoutMs)
            return false;
        QThread::msleep(napMs(attempt));
    }
}

QSqlQuery DataBaseSql::fetchDetached(const QString &statement)
{
    QSqlQuery query;
    execSql(statement, query);
    return DetachedResult::copy(query);
}

int DataBaseSql::fetchCount(const QString &statement, QSqlError *error)
{
    QSqlQuery query;
    execSql(statement, query);
    int count = 0;
    while (query.next())
        count = query.value(0).toInt();
    if (error)
        *error = query.lastError();
    return count;
}

bool DataBaseSql::insertData(QString table, QVariantMap values)
{
    if (table.isEmpty() || values.isEmpty())
        return false;
    // The result is dropped here, on the thread whose connection ran it.
    QSqlDatabase db = database();
    db.exec(insertSql(table, values));
    return !db.lastError().isValid();
}

// Changes the one row whose key is the map's "uid" entry; without a key no
// row is changed, so a stray call can never rewrite a whole table.
bool DataBaseSql::updateData(QString table, QVariantMap values)
{
    const QString uid = values.take(QStringLiteral("uid")).toString();
    if (table.isEmpty() || values.isEmpty() || uid.isEmpty())
        return false;
    QSqlDatabase db = database();
    db.exec(updateSql(table, values, equalsCondition(QStringLiteral("uid"), uid)));
    return !db.lastError().isValid();
}

bool DataBaseSql::deleteData(QString table, QString condition)
{
    if (table.isEmpty() || condition.isEmpty())
        return false;
    QSqlDatabase db = database();
    db.exec(deleteSql(table, condition));
    return !db.lastError().isValid();
}

bool DataBaseSql::createTable(QString table, QString keyColumn, QVariantMap columns)
{
    const QString sql = createTableSql(table, keyColumn,
                                       QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"),
                                       columns);
    return database().exec(sql).lastError().type() == QSqlError::NoError;
}

QString DataBaseSql::sqlLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString DataBaseSql::createTableSql(QString table, QString keyColumn, QString keyType,
                                    QVariantMap columns)
{
    QString list = keyColumn + QLatin1Char(' ') + keyType;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        list += QStringLiteral(", ") + it.key() + QLatin1Char(' ') + it.value().toString();
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, list);
}

QString DataBaseSql::insertSql(QString table, QVariantMap values)
{
    QStringList columns;
    QStringList literals;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        literals << sqlLiteral(it.value().toString());
    }
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(table, columns.join(QLatin1Char(',')), literals.join(QLatin1Char(',')));
}

QString DataBaseSql::updateSql(QString table, QVariantMap values, QString condition)
{
    QStringList assignments;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        assignments << equalsCondition(it.key(), it.value().toString());
    const QString set = assignments.join(QLatin1Char(','));
    if (condition.isEmpty())
        return QStringLiteral("UPDATE %1 SET %2").arg(table, set);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set, condition);
}

QString DataBaseSql::deleteSql(QString table, QString condition)
{
    if (condition.isEmpty())
        return QStringLiteral("DELETE FROM %1").arg(table);
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition);
}

QString DataBaseSql::pageSql(const QString &statement, int limit, int offset)
{
    return statement + QStringLiteral(" limit %1 offset %2").arg(limit).arg(offset);
}

QString DataBaseSql::equalsCondition(QString column, QString value)
{
    return column + QStringLiteral(" = ") + sqlLiteral(value);
}
