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

QStringList ModelDB::getModelList()
{
    QSqlQuery query;
    execSql(QStringLiteral("select * from modelTable"), query);
    QStringList names;
    if (query.lastError().type() != QSqlError::NoError)
        return names;
    const int column = query.record().indexOf(QStringLiteral("model"));
    while (query.next())
        names << (column < 0 ? QString() : query.value(column).toString());
    return names;
}
