#include "db/modeldb.h"

#include <QSqlError>
#include <QSqlRecord>

ModelDB::ModelDB(const QString &dataBaseName, const QString &driver)
    : DataBaseSql(dataBaseName, driver)
{
    // The viewer only reads the model list; opening read-only also keeps a
    // missing file from being created.
    setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

bool ModelDB::execSql(QString, QSqlQuery &)
{
    return false;
}

bool ModelDB::queryData(QVariantMap, QSqlQuery &)
{
    return false;
}

bool ModelDB::addLog(LogRecord)
{
    return false;
}

bool ModelDB::trimLogClass(int, int)
{
    return false;
}

bool ModelDB::clearAllData()
{
    return false;
}

bool ModelDB::deleteDataBefore(QString)
{
    return false;
}

QStringList ModelDB::getModelList()
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.exec(QStringLiteral("select * from ") + QStringLiteral("modelTable"));
    QStringList names;
    if (query.lastError().type() != QSqlError::NoError)
        return names;
    const int column = query.record().indexOf(QStringLiteral("model"));
    while (query.next())
        names << (column < 0 ? QString() : query.value(column).toString());
    return names;
}
