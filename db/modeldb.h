#pragma once

#include "db/databasesql.h"

#include <QStringList>

// The model list `modelTemplate.db`, read once at start-up.
class ModelDB : public DataBaseSql
{
    Q_OBJECT
public:
    ModelDB(const QString &dataBaseName, const QString &driver);

    QStringList getModelList();
};
