#pragma once

#include "db/logrecord.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

#include <atomic>
#include <functional>

class QThread;
struct ConnectionState;

// Access to one SQLite database file.
//
// The connection handle `m_pDatabase` belongs to the thread that created the
// object. Every other thread that runs a statement gets a connection of its
// own to the same file, created on first use and removed when that thread
// finishes, so no connection is ever used by two threads.
class DataBaseSql : public QObject
{
    Q_OBJECT
public:
    DataBaseSql(const QString &dataBaseName, const QString &driver);
    ~DataBaseSql() override;

    virtual bool openDataBase();
    virtual bool insertData(QString table, QVariantMap values);
    virtual bool updateData(QString table, QVariantMap values);
    virtual bool deleteData(QString table, QString condition);
    virtual bool execSql(QString statement, QSqlQuery &result) = 0;
    virtual bool queryData(QVariantMap condition, QSqlQuery &result) = 0;
    virtual bool addLog(LogRecord record) = 0;
    virtual bool trimLogClass(int logClass, int keep) = 0;
    virtual bool clearAllData() = 0;
    virtual bool deleteDataBefore(QString time) = 0;
    virtual QString buildQuerySql(QVariantMap condition) const;

    bool createTable(QString table, QString keyColumn, QVariantMap columns);

    // The calling thread's connection to this object's file.
    QSqlDatabase database() const;

    enum class FileState { Same, Replaced, Missing };
    // Whether the file at the path is still the one the connections read.
    // A file deleted and written anew or replaced by a copy is Replaced: every
    // thread then opens the file now at the path before its next statement,
    // as it does, silently, when the same file has been written since.
    // Call it on the thread that created this object, before a job starts.
    FileState checkFile();
    // The path of this object's file.
    QString databasePath() const { return m_strPath; }
    // Runs a statement and returns its rows as a copy that any thread may read.
    QSqlQuery fetchDetached(const QString &statement);
    // Runs `query`, prepared on the calling thread's connection (database())
    // with its values bound, trying again where a lock made it fail at once;
    // false when it failed for good or was stopped.
    bool execPrepared(QSqlQuery &query) const;
    // Runs a counting statement: the first column of its last row, 0 without
    // rows; a failure's error goes to `error` where one is given.
    int fetchCount(const QString &statement, QSqlError *error = nullptr);
    // Aborts whatever statement any connection of this object is running.
    void interruptAll();
    // From now on the calling thread's statements give up as soon as *stop
    // is true or the thread is asked to stop (QThread::requestInterruption):
    // a wait for a lock held by another process ends at once and a running
    // statement is cut short. `stop` may be null; it must outlive the thread
    // (StopFlagWatch watches it for one job only).
    void watchStopFlag(const std::atomic_bool *stop);
    // True when the calling thread has been asked to stop (see watchStopFlag).
    bool stopRequested() const;
    // Milliseconds the calling thread's statements have waited, all told, for
    // locks held by other processes: what a statement's time holds beyond
    // its own work.
    qint64 lockWaitMs() const;
    // True while a statement of any thread waits for a lock held by another
    // process (any thread may ask).
    bool isWaitingForLock() const;

    static QString sqlLiteral(const QString &text);
    static QString createTableSql(QString table, QString keyColumn, QString keyType,
                                  QVariantMap columns);
    static QString insertSql(QString table, QVariantMap values);
    static QString updateSql(QString table, QVariantMap values, QString condition);
    static QString deleteSql(QString table, QString condition);
    static QString equalsCondition(QString column, QString value);
    // The tests of a query-condition map's statement, without "where": the
    // period, model, log class or key it selects by.
    static QString filterCondition(const QVariantMap &condition);
    // The tests of a map's statement besides its period (" and model = 'A'"),
    // each with its leading " and "; empty when there are none.
    static QString filterBesidesPeriod(const QVariantMap &condition);
    // The table a query-condition map's statement reads.
    static QString tableOf(const QVariantMap &condition);
    // One page of a row statement.
    static QString pageSql(const QString &statement, int limit, int offset);

    // Milliseconds a statement waits for a lock held by another process.
    static constexpr int BusyTimeoutMs = 5000;

protected:
    // Connect options shared by every connection of this object.
    void setConnectOptions(const QString &options);
    // Executes `statement` on `query`, trying again where a lock made it fail
    // at once; false when it failed for good or was stopped.
    bool runStatement(QSqlQuery &query, const QString &statement) const;

    QSqlDatabase *m_pDatabase = nullptr;
    QString m_strDriver;
    QString m_strPath;

private:
    bool retryWhileBusy(const QSqlQuery &query, const std::function<bool()> &exec) const;
    QString threadConnectionName(const QThread *thread) const;
    QSqlDatabase openThreadConnection(QThread *thread) const;
    void releaseThreadConnection(QThread *thread) const;
    void registerHandle(QThread *thread, const QSqlDatabase &db) const;
    ConnectionState *stateOf(QThread *thread) const;
    void openExistingFile(QThread *thread, QSqlDatabase &db) const;
    void followFile(QThread *thread, QSqlDatabase &db) const;

    QThread *m_pOwnerThread = nullptr;
    bool m_bOpened = false;
    QString m_strConnectOptions;
    QByteArray m_fileIdentity;
    QByteArray m_fileVersion;
    // Counts the files that have stood at the path since start-up.
    std::atomic_int m_nGeneration{0};
    mutable QMutex m_mutex;
    mutable QHash<QThread *, QString> m_threadConnections;
    // Per thread: its sqlite3 handle and what its lock waits look at.
    mutable QHash<QThread *, ConnectionState *> m_states;
};
