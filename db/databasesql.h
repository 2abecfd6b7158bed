#pragma once

#include "db/fileidentity.h"
#include "db/recorddatabase.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>

class QThread;
struct ConnectionState;

// A connection to one SQLite database file, shared by the detection database
// and the model list: the statements that read it, with their values bound,
// and what tells whether the file at the path is still the one it reads.
//
// The connection handle `m_pDatabase` belongs to the thread that created the
// object. Every other thread that runs a statement gets a connection of its
// own to the same file, created on first use and removed when that thread
// finishes, so no connection is ever used by two threads. Only openDataBase()
// may create the file; every later connection opens a file that exists.
class DataBaseSql : public QObject, public RecordDatabase
{
    Q_OBJECT
public:
    DataBaseSql(const QString &dataBaseName, const QString &driver);
    ~DataBaseSql() override;

    // Opens the owner thread's connection, at start-up: the one open that
    // creates a missing file. A path that names a folder, a device or any
    // other object that is not a regular file is refused.
    virtual bool openDataBase();

    // Runs `statement` on the calling thread's connection with `values` bound
    // to its placeholders in their order, and hands its rows to `result`,
    // which the caller reads on this thread (or with StatementRows). False,
    // with the error in `result`, when it failed or was stopped.
    virtual bool execSql(const QString &statement, const QVariantList &values, QSqlQuery &result);
    // The same for a statement without values.
    virtual bool execSql(QString statement, QSqlQuery &result);

    // Runs `statement` with `values` bound, through a statement prepared once
    // per connection, hands the executed query (or a failed one with its
    // error) to `read` and then resets it, so that it holds no lock once
    // `read` returns; `read` may run other statements, not this one again.
    // False when it failed or was stopped.
    bool runPrepared(const QString &statement, const QVariantList &values,
                     const std::function<void(QSqlQuery &)> &read = {}) override;
    // Runs a statement and returns its rows as a copy that any thread may read.
    using RecordDatabase::fetchDetached;
    QSqlQuery fetchDetached(const QString &statement);
    // Runs a counting statement: the first column of its last row, 0 without
    // rows; a failure's error goes to `error` where one is given.
    int fetchCount(const QString &statement, const QVariantList &values,
                   QSqlError *error = nullptr);
    int fetchCount(const QString &statement, QSqlError *error = nullptr);
    // Runs `query`, prepared on the calling thread's connection (database())
    // with its values bound, trying again where a lock made it fail at once;
    // false when it failed for good or was stopped.
    bool execPrepared(QSqlQuery &query) const;

    // The calling thread's connection to this object's file.
    QSqlDatabase database() const;

    enum class FileState { Same, Replaced, Missing, Unusable };
    // The check a page makes before each job: the file's state, the operator
    // having been told of a replaced, missing or unusable file.
    using FileCheck = std::function<FileState()>;
    // Whether a job may read the file in `state`: it is there and is a database.
    static bool canRead(FileState state)
    {
        return state == FileState::Same || state == FileState::Replaced;
    }
    // Whether the file at the path is still the one the connections read.
    // A file deleted and written anew or replaced by a copy is Replaced: every
    // thread then opens the file now at the path before its next statement,
    // as it does, silently, when the same file has been written since. A path
    // that names a folder, a device, a file that cannot be read or one that
    // is no database is Unusable, with unusableReason() telling which.
    // Call it on the thread that created this object, before a job starts.
    FileState checkFile();
    // What is wrong with the path, for the operator, after checkFile() or
    // openDataBase() found it Unusable; empty otherwise.
    QString unusableReason() const { return m_strUnusableReason; }
    // The path of this object's file.
    QString databasePath() const { return m_strPath; }
    Kind kind() const override { return Kind::LineFile; }
    DataBaseSql *lineFile() override { return this; }
    // The lock, the file or the driver's text (ReadFailure).
    QString describe(const QSqlError &error) const override;

    // Aborts whatever statement any connection of this object is running.
    void interruptAll() override;
    // From now on the calling thread's statements give up as soon as *stop
    // is true or the thread is asked to stop (QThread::requestInterruption):
    // a wait for a lock held by another process ends at once and a running
    // statement is cut short. `stop` may be null; it must outlive the thread
    // (StopFlagWatch watches it for one job only).
    void watchStopFlag(const std::atomic_bool *stop) override;
    // True when the calling thread has been asked to stop (see watchStopFlag).
    bool stopRequested() const;
    // Milliseconds the calling thread's statements have waited, all told, for
    // locks held by other processes: what a statement's time holds beyond
    // its own work.
    qint64 lockWaitMs() const;
    // Bytes of the rollback journal the calling thread's connection writes
    // in its open transaction: the pages it has changed so far, which its
    // commit flushes to the disk; 0 outside a transaction.
    qint64 journalBytes() const;
    // True while a statement of any thread waits for a lock held by another
    // process (any thread may ask).
    bool isWaitingForLock() const;
    // The naps every connection of the process has taken waiting for locks,
    // all told: how many locks they met, how many naps and how long they slept.
    struct LockNaps
    {
        qint64 locksMet = 0;
        qint64 naps = 0;
        double ms = 0;
    };
    static LockNaps lockNapsOfProcess();
    // The pages the connections to this file have read from it since they
    // were opened, those closed since included: what SQLite's page caches
    // missed, for an account of where a read's time goes.
    qint64 pagesRead() const;

    static QString sqlLiteral(const QString &text);
    static QString createTableSql(QString table, QString keyColumn, QString keyType,
                                  QVariantMap columns);
    static QString insertSql(QString table, QVariantMap values);
    static QString updateSql(QString table, QVariantMap values, QString condition);
    static QString deleteSql(QString table, QString condition);
    static QString equalsCondition(QString column, QString value);
    // The statement text of a query-condition map, without running it.
    QString buildQuerySql(QVariantMap condition) const;

    // Milliseconds a statement waits for a lock held by another process.
    static constexpr int BusyTimeoutMs = 5000;

protected:
    // Connect options shared by every connection of this object.
    void setConnectOptions(const QString &options);

    QSqlDatabase *m_pDatabase = nullptr;
    QString m_strDriver;
    QString m_strPath;

private:
    bool prepareAndRun(QSqlQuery &query, const QString &statement,
                       const QVariantList &values) const;
    bool runBound(QSqlQuery &query, const QVariantList &values) const;
    QSqlError notOpenError(const QSqlDatabase &db) const;
    QString threadConnectionName(const QThread *thread) const;
    QSqlDatabase openThreadConnection(QThread *thread) const;
    void releaseThreadConnection(QThread *thread) const;
    void registerHandle(QThread *thread, const QSqlDatabase &db) const;
    ConnectionState *stateOf(QThread *thread) const;
    void openExistingFile(QThread *thread, QSqlDatabase &db) const;
    void followFile(QThread *thread, QSqlDatabase &db) const;
    void closeConnection(QThread *thread, QSqlDatabase &db) const;
    bool isUsable();

    QThread *m_pOwnerThread = nullptr;
    bool m_bOpened = false;
    QString m_strConnectOptions;
    FileIdentity m_file;
    QString m_strUnusableReason;
    // Counts the files that have stood at the path since start-up.
    std::atomic_int m_nGeneration{0};
    // The pages read by connections since closed.
    mutable qint64 m_closedPagesRead = 0;
    mutable QMutex m_mutex;
    mutable QHash<QThread *, QString> m_threadConnections;
    // Per thread: its sqlite3 handle, its prepared statements and what its
    // lock waits look at.
    mutable QHash<QThread *, ConnectionState *> m_states;
};
