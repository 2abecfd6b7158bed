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

    // Opens the file and creates the tables that are missing.
    bool openDataBase() override;
    // Lists the tables and creates the missing ones in one transaction;
    // false, with nothing created and the reason in `error`, when the list
    // could not be read (a lock held past the busy timeout) or the tables
    // could not be made.
    bool createMissingTables(QSqlError *error = nullptr);
    bool execSql(QString statement, QSqlQuery &result) override;
    bool queryData(QVariantMap condition, QSqlQuery &result) override;
    bool addLog(LogRecord record) override;
    bool trimLogClass(int logClass, int keep) override;
    bool clearAllData() override;
    bool deleteDataBefore(QString time) override;

    // False, with the reason in `error`, when the shift table cannot be read.
    bool loadShiftTable(ShiftMap &shifts, QSqlError *error = nullptr);

    static QVariantMap productionColumns();
    static QVariantMap shiftColumns();
    static QVariantMap logColumns();
};
