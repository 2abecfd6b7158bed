#include "db/databasesql.h"

#include "db/detachedresult.h"

#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QThread>

#include <sqlite3.h>

namespace {

const QString SqliteDriver = QStringLiteral("QSQLITE");

} // namespace

DataBaseSql::DataBaseSql(const QString &dataBaseName, const QString &driver)
    : QObject(nullptr)
    , m_pDatabase(new QSqlDatabase(QSqlDatabase::addDatabase(driver, dataBaseName)))
    , m_strDriver(driver)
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
}

void DataBaseSql::setConnectOptions(const QString &options)
{
    QStringList all{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs)};
    if (!options.isEmpty())
        all << options;
    m_pDatabase->setConnectOptions(all.join(QLatin1Char(';')));
}

bool DataBaseSql::openDataBase()
{
    m_bOpened = m_pDatabase->open();
    if (m_bOpened)
        registerHandle(m_pOwnerThread, *m_pDatabase);
    return m_bOpened;
}

QSqlDatabase DataBaseSql::database() const
{
    QThread *thread = QThread::currentThread();
    if (thread == m_pOwnerThread)
        return *m_pDatabase;
    QString name;
    {
        QMutexLocker lock(&m_mutex);
        name = m_threadConnections.value(thread);
    }
    if (name.isEmpty())
        return openThreadConnection(thread);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // A thread that asked before the file was opened opens its connection now.
    if (m_bOpened && !db.isOpen() && db.open())
        registerHandle(thread, db);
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
    db.setDatabaseName(m_pDatabase->databaseName());
    db.setConnectOptions(m_pDatabase->connectOptions());
    if (m_bOpened && db.open())
        registerHandle(thread, db);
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
        m_handles.remove(thread);
    }
    if (name.isEmpty())
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

void DataBaseSql::registerHandle(QThread *thread, const QSqlDatabase &db) const
{
    if (m_strDriver != SqliteDriver)
        return;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    QMutexLocker lock(&m_mutex);
    m_handles.insert(thread, *static_cast<void *const *>(handle.constData()));
}

void DataBaseSql::interruptAll()
{
    QMutexLocker lock(&m_mutex);
    for (void *handle : qAsConst(m_handles))
        sqlite3_interrupt(static_cast<sqlite3 *>(handle));
}

QSqlQuery DataBaseSql::fetchDetached(const QString &statement)
{
    QSqlQuery query;
    execSql(statement, query);
    return DetachedResult::copy(query);
}

int DataBaseSql::fetchCount(const QString &statement)
{
    QSqlQuery query;
    execSql(statement, query);
    int count = 0;
    while (query.next())
        count = query.value(0).toInt();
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
