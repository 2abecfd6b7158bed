#pragma once

#include "db/databasesql.h"
#include "db/logrecord.h"
#include "db/shiftinfo.h"

// The detection database `wheelhubwf.db`: production records, production
// shifts and log records, and the clean-up that bounds them.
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
    // False, with the reason in `error`, when the shift table cannot be read.
    bool loadShiftTable(ShiftMap &shifts, QSqlError *error = nullptr);
    // The shifts in the rows of `select * from wftimetable_2`, by name.
    static ShiftMap shiftsOf(QSqlQuery &rows);

    // Inserts one row whose columns and values the map gives, the values
    // bound; false for an empty table name or map and when it failed.
    bool insertData(QString table, QVariantMap values);
    bool addLog(LogRecord record);
    // Empties the production and log tables; false when either failed.
    bool clearAllData();
    // The clean-up (see Retention); false when a statement failed.
    bool deleteDataBefore(QString time);
    bool trimLogClass(int logClass, int keep);

    bool createTable(QString table, QString keyColumn, QVariantMap columns);

    static QVariantMap productionColumns();
    static QVariantMap shiftColumns();
    static QVariantMap logColumns();
};
