#include "db/databasesql.h"

#include "db/databasefilecheck.h"
#include "db/dblog.h"
#include "db/detachedresult.h"
#include "db/periodbounds.h"
#include "db/readfailure.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

// What a connection's lock waits and long statements look at, and the
// statements it keeps prepared; touched by its own thread, apart from
// `stop`, which the thread sets up itself.
struct ConnectionState
{
    QThread *thread = nullptr;
    sqlite3 *handle = nullptr;
    std::atomic<const std::atomic_bool *> stop{nullptr};
    int generation = 0;   // of the file the connection was opened on
    QElapsedTimer lockWait;
    qint64 lockWaitedNs = 0;   // all naps so far, as slept, for lockWaitMs()
    // On the clock of waitClockMs(), for isWaitingForLock(); 0 before the first nap.
    std::atomic<qint64> napEnds{0};
    QHash<QString, QSqlQuery> prepared;   // by statement text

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

// A connection keeps at most this many statements prepared; beyond, it
// starts afresh, so that statements built with literals cannot pile up.
constexpr int MaxPreparedStatements = 64;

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

// The station holds its lock for a fraction of a millisecond a row, and
// through its commit's flush to the disk for a few to a few tens of
// milliseconds: the first naps are very short, the later ones a millisecond
// each, so that a reader reads again within about a millisecond of the
// lock's release (longer naps left it asleep for most of one after each
// commit); a lock held far longer than a commit is looked at less often.
unsigned long napUs(int attempt, qint64 waitedMs)
{
    static const unsigned long first[] = {50, 100, 200, 500};
    constexpr unsigned long SteadyUs = 1000;
    constexpr qint64 LongerThanACommitMs = 250;
    constexpr unsigned long LongLockUs = 10000;
    if (waitedMs >= LongerThanACommitMs)
        return LongLockUs;
    return size_t(attempt) < std::size(first) ? first[attempt] : SteadyUs;
}

// Every nap of every connection in the process, for the benchmarks' account
// of where a read's time goes.
std::atomic<qint64> locksMet{0};
std::atomic<qint64> napsTaken{0};
std::atomic<qint64> nappedNs{0};

void nap(int attempt, qint64 waitedMs, ConnectionState *state = nullptr)
{
    const unsigned long us = napUs(attempt, waitedMs);
    if (state)
        state->napEnds = waitClockMs() + qint64(us / 1000) + 1;
    QElapsedTimer slept;
    slept.start();
    QThread::usleep(us);
    const qint64 ns = slept.nsecsElapsed();
    if (attempt == 0)
        ++locksMet;
    ++napsTaken;
    nappedNs += ns;
    if (state)
        state->lockWaitedNs += ns;
}

// SQLite's busy handler: waits in short naps for a lock held by another
// process, for at most the busy timeout, and gives up at once when the
// connection's thread is asked to stop.
int waitForLock(void *context, int attempt)
{
    auto *state = static_cast<ConnectionState *>(context);
    if (attempt == 0) {
        state->lockWait.start();
        qCDebug(dbLog) << "waiting for a lock held by another process on" << state->handle;
    }
    if (state->stopRequested() || state->lockWait.elapsed() >= DataBaseSql::BusyTimeoutMs) {
        qCDebug(dbLog) << "gave up waiting for the lock after" << state->lockWait.elapsed()
                       << "ms on" << state->handle;
        return 0;
    }
    nap(attempt, state->lockWait.elapsed(), state);
    return state->stopRequested() ? 0 : 1;
}

// SQLite's progress handler: a non-zero answer interrupts the statement.
int lookAtStop(void *context)
{
    return static_cast<const ConnectionState *>(context)->stopRequested() ? 1 : 0;
}

bool isBusy(const QSqlQuery &query)
{
    return query.lastError().nativeErrorCode() == SqliteBusyCode;
}

// The pages a connection has read from its file: its page cache's misses.
qint64 pagesReadBy(sqlite3 *handle)
{
    int current = 0;
    int highest = 0;
    if (!handle
        || sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0)
            != SQLITE_OK)
        return 0;
    return current;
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
        closeConnection(m_pOwnerThread, *m_pDatabase);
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
    const FileIdentity file = FileIdentity::of(m_strPath);
    // Only a missing file may be created: SQLite would take a device for a
    // database, and a folder can never be one.
    if (file.kind() != FileIdentity::Kind::Missing && !isUsable())
        return false;
    m_bOpened = m_pDatabase->open();
    if (m_bOpened) {
        m_file = FileIdentity::of(m_strPath);
        registerHandle(m_pOwnerThread, *m_pDatabase);
    }
    return m_bOpened;
}

// Whether the file at the path is one the connections can read as a
// database (or is missing); says why not in unusableReason().
bool DataBaseSql::isUsable()
{
    m_strUnusableReason.clear();
    const DatabaseFileCheck file = DatabaseFileCheck::of(m_strPath);
    switch (file.kind()) {
    case DatabaseFileCheck::Kind::Missing:
    case DatabaseFileCheck::Kind::Database:
        return true;
    case DatabaseFileCheck::Kind::Folder:
        m_strUnusableReason = tr("数据库路径是一个文件夹，不是数据库文件：%1").arg(m_strPath);
        break;
    case DatabaseFileCheck::Kind::NotAFile:
        m_strUnusableReason = tr("数据库路径不是普通文件（例如设备）：%1").arg(m_strPath);
        break;
    case DatabaseFileCheck::Kind::Unreadable:
        m_strUnusableReason =
            tr("数据库文件无法读取：%1（%2）").arg(m_strPath, file.readError());
        break;
    case DatabaseFileCheck::Kind::NotDatabase:
        m_strUnusableReason = tr("文件不是数据库：%1").arg(m_strPath);
        break;
    }
    return false;
}

DataBaseSql::FileState DataBaseSql::checkFile()
{
    const FileIdentity file = FileIdentity::of(m_strPath);
    if (file.kind() == FileIdentity::Kind::Missing) {
        m_strUnusableReason.clear();
        return FileState::Missing;
    }
    if (!isUsable())
        return FileState::Unusable;
    if (file.isSameFileAs(m_file)) {
        // A file written since the last look is read afresh: a connection's
        // page cache trusts pages that a write outside the database's own
        // protocol (a copy over it, damage) may have changed.
        if (!file.isSameVersionAs(m_file))
            ++m_nGeneration;
        m_file = file;
        return FileState::Same;
    }
    m_file = file;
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
    else
        qCDebug(dbLog) << "could not open" << m_strPath << "for thread" << thread << ":"
                       << db.lastError().text();
}

// A thread whose connection was opened on a file since replaced opens the
// file now at the path before its next statement.
void DataBaseSql::followFile(QThread *thread, QSqlDatabase &db) const
{
    if (stateOf(thread)->generation == m_nGeneration)
        return;
    qCDebug(dbLog) << "opening" << m_strPath << "again for thread" << thread
                   << "after the file changed";
    closeConnection(thread, db);
    openExistingFile(thread, db);
}

// Its prepared statements go before the connection they belong to.
void DataBaseSql::closeConnection(QThread *thread, QSqlDatabase &db) const
{
    ConnectionState *state = stateOf(thread);
    state->prepared.clear();
    {
        QMutexLocker lock(&m_mutex);
        m_closedPagesRead += pagesReadBy(state->handle);
        state->handle = nullptr;
    }
    db.close();
    qCDebug(dbLog) << "closed the connection of thread" << thread << "to" << m_strPath;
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
    {
        QMutexLocker lock(&m_mutex);
        name = m_threadConnections.take(thread);
    }
    if (!name.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        closeConnection(thread, db);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    ConnectionState *state = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        state = m_states.take(thread);
    }
    delete state;
}

// Every connection to the file, the owner's and each thread's, gets the same
// handlers and the same distrust of the file's schema.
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
    // A view or trigger of a crafted file may call only functions that are
    // harmless wherever they run.
    sqlite3_exec(state->handle, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
    qCDebug(dbLog) << "opened a connection of thread" << thread << "to" << m_strPath;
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

QString DataBaseSql::describe(const QSqlError &error) const
{
    return ReadFailure::describe(error);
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
    // A connection that never napped met no lock, however young the clock is.
    return std::any_of(m_states.cbegin(), m_states.cend(), [now](const ConnectionState *state) {
        const qint64 napEnds = state->napEnds;
        return napEnds > 0 && napEnds + WaitingGraceMs > now;
    });
}

qint64 DataBaseSql::lockWaitMs() const
{
    return stateOf(QThread::currentThread())->lockWaitedNs / 1000000;
}

qint64 DataBaseSql::journalBytes() const
{
    sqlite3 *handle = stateOf(QThread::currentThread())->handle;
    sqlite3_file *journal = nullptr;
    sqlite3_int64 bytes = 0;
    if (!handle
        || sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK
        || !journal || !journal->pMethods || journal->pMethods->xFileSize(journal, &bytes) != SQLITE_OK)
        return 0;
    return bytes;
}

DataBaseSql::LockNaps DataBaseSql::lockNapsOfProcess()
{
    return {locksMet.load(), napsTaken.load(), nappedNs.load() / 1e6};
}

qint64 DataBaseSql::pagesRead() const
{
    QMutexLocker lock(&m_mutex);
    qint64 pages = m_closedPagesRead;
    for (const ConnectionState *state : qAsConst(m_states))
        pages += pagesReadBy(state->handle);
    return pages;
}

bool DataBaseSql::stopRequested() const
{
    return stateOf(QThread::currentThread())->stopRequested();
}

// A reader can meet SQLITE_BUSY without SQLite calling the busy handler (a
// writer's commit caught half-way, where waiting could deadlock); such a
// statement is tried again within the busy timeout, unless a stop is asked.
bool DataBaseSql::runBound(QSqlQuery &query, const QVariantList &values) const
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0;; ++attempt) {
        if (query.exec())
            return true;
        if (!isBusy(query) || stopRequested() || clock.elapsed() >= BusyTimeoutMs)
            return false;
        nap(attempt, clock.elapsed());
    }
}

bool DataBaseSql::execPrepared(QSqlQuery &query) const
{
    return runBound(query, {});
}

// Preparing reads the schema, which meets the same locks as a statement.
bool DataBaseSql::prepareAndRun(QSqlQuery &query, const QString &statement,
                                const QVariantList &values) const
{
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0; !query.prepare(statement); ++attempt) {
        if (!isBusy(query) || stopRequested() || clock.elapsed() >= BusyTimeoutMs)
            return false;
        nap(attempt, clock.elapsed());
    }
    return runBound(query, values);
}

// Why a connection is not open: the driver's error where opening failed,
// else what is wrong with the path, which kept it from being opened at all.
QSqlError DataBaseSql::notOpenError(const QSqlDatabase &db) const
{
    if (db.lastError().isValid())
        return db.lastError();
    const QString reason = m_strUnusableReason.isEmpty()
        ? tr("数据库未能打开：%1").arg(m_strPath)
        : m_strUnusableReason;
    return QSqlError(QString(), reason, QSqlError::ConnectionError);
}

bool DataBaseSql::execSql(const QString &statement, const QVariantList &values, QSqlQuery &result)
{
    const QSqlDatabase db = database();
    // A connection that could not be opened (the file gone) fails with its reason.
    if (!db.isOpen()) {
        result = DetachedResult::failed(statement, notOpenError(db));
        return false;
    }
    // Prepared afresh: the caller keeps the result, and with it the
    // statement's read lock, for as long as it reads.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed statement leaves `result` inactive, with its error.
    const bool ran = prepareAndRun(query, statement, values);
    result = query;
    return ran;
}

bool DataBaseSql::execSql(QString statement, QSqlQuery &result)
{
    return execSql(statement, QVariantList(), result);
}

bool DataBaseSql::runPrepared(const QString &statement, const QVariantList &values,
                              const std::function<void(QSqlQuery &)> &read)
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        QSqlQuery failed = DetachedResult::failed(statement, notOpenError(db));
        if (read)
            read(failed);
        return false;
    }
    QHash<QString, QSqlQuery> &prepared = stateOf(QThread::currentThread())->prepared;
    // A copy shares the prepared statement and outlives whatever `read`
    // does to the cache.
    const auto kept = prepared.constFind(statement);
    QSqlQuery query = kept != prepared.cend() ? *kept : QSqlQuery(db);
    bool ran = false;
    if (kept != prepared.cend()) {
        ran = runBound(query, values);
    } else {
        query.setForwardOnly(true);
        ran = prepareAndRun(query, statement, values);
        if (prepared.size() >= MaxPreparedStatements)
            prepared.clear();
        if (ran)
            prepared.insert(statement, query);
    }
    if (read)
        read(query);
    query.finish();
    return ran;
}

QSqlQuery DataBaseSql::fetchDetached(const QString &statement)
{
    QSqlQuery query;
    execSql(statement, query);
    return DetachedResult::copy(query);
}

namespace {

// The first column of the last row; 0 without rows.
int lastCount(QSqlQuery &query, QSqlError *error)
{
    int count = 0;
    while (query.next())
        count = query.value(0).toInt();
    if (error)
        *error = query.lastError();
    return count;
}

} // namespace

int DataBaseSql::fetchCount(const QString &statement, const QVariantList &values, QSqlError *error)
{
    int count = 0;
    runPrepared(statement, values, [&](QSqlQuery &query) { count = lastCount(query, error); });
    return count;
}

int DataBaseSql::fetchCount(const QString &statement, QSqlError *error)
{
    QSqlQuery query;
    execSql(statement, query);
    return lastCount(query, error);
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

QString DataBaseSql::equalsCondition(QString column, QString value)
{
    return column + QStringLiteral(" = ") + sqlLiteral(value);
}

// Query-condition maps to statement texts.

namespace {

QString textOf(const QVariantMap &condition, const char *key)
{
    return condition.value(QLatin1String(key)).toString();
}

QString literalOf(const QVariantMap &condition, const char *key)
{
    return DataBaseSql::sqlLiteral(textOf(condition, key));
}

QString rangeCondition(const QVariantMap &condition)
{
    return PeriodBounds::between(textOf(condition, "time1"), textOf(condition, "time2"));
}

int typeOf(const QVariantMap &condition)
{
    return condition.value(QStringLiteral("Type")).toInt();
}

QString modelOrClassTest(const QVariantMap &condition)
{
    switch (typeOf(condition)) {
    case 1:
        return QStringLiteral(" and model = ") + literalOf(condition, "name");
    case 3:
        // Without a class every kind of log record is selected.
        if (!condition.contains(QStringLiteral("logType")))
            return QString();
        return QStringLiteral(" and class = '%1'")
            .arg(condition.value(QStringLiteral("logType")).toInt());
    default:
        return QString();
    }
}

QString tableOf(const QVariantMap &condition)
{
    return typeOf(condition) == 3 ? QStringLiteral("warningtable") : QStringLiteral("wftable");
}

// The tests of a map's statement, without "where": the period, model, log
// class or key it selects by.
QString filterCondition(const QVariantMap &condition)
{
    switch (typeOf(condition)) {
    case 0:
        return QStringLiteral("time =") + literalOf(condition, "time1");
    case 1:
    case 2:
    case 3:
    case 4:
        return rangeCondition(condition) + modelOrClassTest(condition);
    case 5:
        return QStringLiteral("uid = %1").arg(condition.value(QStringLiteral("uid")).toLongLong());
    default:
        return QString();
    }
}

} // namespace

QString DataBaseSql::buildQuerySql(QVariantMap condition) const
{
    const int type = typeOf(condition);
    if (type < 0 || type > 5)
        return QString();
    const QString table = tableOf(condition);
    QString where = QStringLiteral(" where ") + filterCondition(condition);
    if (type == 3) {
        where += QStringLiteral(" order by time desc ");
    } else if (type == 5) {
        where += QLatin1Char(' ');
    }
    if (condition.value(QStringLiteral("Count")).toInt() == 1)
        return QStringLiteral("select count(*) from ") + table + where;
    const bool modelOnly = (type == 2 || type == 4)
        && condition.value(QStringLiteral("CheckType")).toString() == QLatin1String("Count");
    return QStringLiteral("select %1 from ").arg(modelOnly ? QStringLiteral("model")
                                                           : QStringLiteral("*"))
        + table + where;
}
