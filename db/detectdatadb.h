#pragma once

#include "db/databasesql.h"
#include "db/shiftinfo.h"

// The detection database `wheelhubwf.db`: production records, production
// shifts and log records.
class DetectDataDB : public DataBaseSql
{
    Q_OBJECT
public:
    DetectDataDB(const QString &dataBaseName, const QString &driver);

    bool openDataBase() override;
    bool execSql(QString statement, QSqlQuery &result) override;
    bool queryData(QVariantMap condition, QSqlQuery &result) override;
    bool addLog(LogRecord record) override;
    bool trimLogClass(int logClass, int keep) override;
    bool clearAllData() override;
    bool deleteDataBefore(QString time) override;

    bool loadShiftTable(ShiftMap &shifts);

    static QVariantMap productionColumns();
    static QVariantMap shiftColumns();
    static QVariantMap logColumns();
};
