#pragma once

#include "db/databasesql.h"

#include <QStringList>

// The model list `modelTemplate.db`, read once at start-up.
class ModelDB : public DataBaseSql
{
    Q_OBJECT
public:
    ModelDB(const QString &dataBaseName, const QString &driver);

    bool execSql(QString statement, QSqlQuery &result) override;
    bool queryData(QVariantMap condition, QSqlQuery &result) override;
    bool addLog(LogRecord record) override;
    bool trimLogClass(int logClass, int keep) override;
    bool clearAllData() override;
    bool deleteDataBefore(QString time) override;

    QStringList getModelList();
};
