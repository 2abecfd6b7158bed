/*
 * Sets up the detection database's tables when it is opened, adds rows to them and reads the
 * shifts back. Opening runs the base class first, since the table check needs a working
 * connection. Column maps give the names and types for creation, while inserts and shift reads
 * name columns themselves, so a renamed column must change in both places. Rows are written
 * through statements prepared once per connection; deletion by age or count is handed to
 * Retention.
 */
#include "db/detectdatadb.h"

#include "db/retention.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <iterator>

DetectDataDB::DetectDataDB(const QString &dataBaseName, const QString &driver)
    : DataBaseSql(dataBaseName, driver)
{
}

// SQLite takes these types as affinities and enforces no lengths. DATETIME gives numeric affinity,
// under which a stamp such as "2024-05-01 08:30:00" stays text and so sorts in time order. The key
// `uid` is added by createMissingTables().
QVariantMap DetectDataDB::productionColumns()
{
    return {{QStringLiteral("channel"), QStringLiteral("INT(100)")},
            {QStringLiteral("correlate"), QStringLiteral("INT(100)")},
            {QStringLiteral("detecttime"), QStringLiteral("VARCHAR(32)")},
            {QStringLiteral("diameter"), QStringLiteral("INT(100)")},
            {QStringLiteral("hight"), QStringLiteral("INT(100)")},
            {QStringLiteral("model"), QStringLiteral("VARCHAR(32)")},
            {QStringLiteral("pic"), QStringLiteral("BLOB")},
            {QStringLiteral("time"), QStringLiteral("DATETIME(32)")}};
}

QVariantMap DetectDataDB::shiftColumns()
{
    return {{QStringLiteral("EndType"), QStringLiteral("INT(100)")},
            {QStringLiteral("endtime"), QStringLiteral("VARCHAR(32)")},
            {QStringLiteral("startType"), QStringLiteral("INT(100)")},
            {QStringLiteral("starttime"), QStringLiteral("VARCHAR(32)")},
            {QStringLiteral("type"), QStringLiteral("VARCHAR(32)")}};
}

QVariantMap DetectDataDB::logColumns()
{
    return {{QStringLiteral("class"), QStringLiteral("VARCHAR(32)")},
            {QStringLiteral("message"), QStringLiteral("VARCHAR(256)")},
            {QStringLiteral("time"), QStringLiteral("DATETIME(32)")}};
}

bool DetectDataDB::openDataBase()
{
    // The result tells of the connection alone: it stays true when the tables could not be
    // created.
    if (!DataBaseSql::openDataBase())
        return false;
    createMissingTables();
    return true;
}

// A table is created only when the list of tables could be read: a list cut
// off by a lock would make every table look missing.
bool DetectDataDB::createMissingTables(QSqlError *error)
{
    QSqlDatabase db = database();
    QStringList tables;
    QSqlQuery names;
    if (!execSql(QStringLiteral("select name from sqlite_master where type='table' order by name"),
                 names)) {
        if (error)
            *error = names.lastError();
        return false;
    }
    while (names.next())
        tables << names.value(0).toString();
    // Ends the read before the write transaction begins, so this statement holds no lock on the
    // file.
    names.finish();

    struct Table
    {
        QString name;
        QVariantMap columns;
        QString index;
    };
    const Table wanted[] = {
        {QStringLiteral("wftable"), productionColumns(),
         QStringLiteral("CREATE INDEX idx_wftable ON wftable (time COLLATE BINARY ASC)")},
        {QStringLiteral("wftimetable_2"), shiftColumns(), QString()},
        {QStringLiteral("warningtable"), logColumns(),
         QStringLiteral("CREATE INDEX idx_warningtable ON warningtable (time COLLATE BINARY ASC)")}};
    // With all three tables present no transaction starts, so an ordinary start takes no write
    // lock.
    if (std::all_of(std::cbegin(wanted), std::cend(wanted),
                    [&tables](const Table &table) { return tables.contains(table.name); }))
        return true;
    // The missing tables come together or not at all.
    QSqlQuery create;
    // IMMEDIATE takes the write lock here, so a wait for another writer comes before the first
    // table is created.
    bool created = execSql(QStringLiteral("BEGIN IMMEDIATE"), create);
    for (const Table &table : wanted) {
        // After one failure the rest is skipped. An index is created only along with its table: a
        // `wftable` that exists without one is left as it is.
        if (created && !tables.contains(table.name))
            created = createTable(table.name, QStringLiteral("uid"), table.columns)
                && (table.index.isEmpty() || execSql(table.index, create));
    }
    if (created)
        created = execSql(QStringLiteral("COMMIT"), create);
    if (!created) {
        // createTable() does not run through `create`, so its error is found on the connection
        // instead. Both are read before the ROLLBACK, which overwrites the connection's last
        // error.
        if (error)
            *error = create.lastError().type() != QSqlError::NoError ? create.lastError()
                                                                      : db.lastError();
        db.exec(QStringLiteral("ROLLBACK"));
    }
    return created;
}

bool DetectDataDB::insertData(QString table, QVariantMap values)
{
    if (table.isEmpty() || values.isEmpty())
        return false;
    // keys() and values() both follow the map's key order, so each value meets its own column. A
    // log record gives "INSERT INTO warningtable(class,message,time) VALUES(?,?,?)", the same text
    // each time, which lets the prepared statement be reused. Table and column names become part
    // of the text; only values are bound.
    const QStringList columns = values.keys();
    QString placeholders = QStringLiteral("?,").repeated(columns.size());
    placeholders.chop(1);
    return runPrepared(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                           .arg(table, columns.join(QLatin1Char(',')), placeholders),
                       values.values());
}

bool DetectDataDB::addLog(LogRecord record)
{
    return insertData(QStringLiteral("warningtable"),
                      {{QStringLiteral("message"), record.message},
                       {QStringLiteral("time"), record.time},
                       {QStringLiteral("class"), record.logClass}});
}

bool DetectDataDB::clearAllData()
{
    // The second delete runs even if the first failed; the shift table is kept.
    const bool records = runPrepared(QStringLiteral("delete from wftable"), {});
    const bool logs = runPrepared(QStringLiteral("delete from warningtable"), {});
    return records && logs;
}

bool DetectDataDB::deleteDataBefore(QString time)
{
    return Retention(*this).deleteRecordsBefore(time);
}

bool DetectDataDB::trimLogClass(int logClass, int keep)
{
    return Retention(*this).trimLogClass(logClass, keep);
}

bool DetectDataDB::createTable(QString table, QString keyColumn, QVariantMap columns)
{
    // AUTOINCREMENT keeps SQLite from giving a deleted row's key to a new one: with row 9 the last
    // and deleted, the next is 10.
    const QString sql = createTableSql(table, keyColumn,
                                       QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"),
                                       columns);
    return database().exec(sql).lastError().type() == QSqlError::NoError;
}

bool DetectDataDB::loadShiftTable(ShiftMap &shifts, QSqlError *error)
{
    QSqlQuery query;
    execSql(QStringLiteral("select * from ") + QStringLiteral("wftimetable_2"), query);
    // The query's error decides, not the row count: an empty table gives an empty map and true,
    // while a failed statement leaves `shifts` untouched.
    if (query.lastError().type() != QSqlError::NoError) {
        if (error)
            *error = query.lastError();
        return false;
    }
    shifts = shiftsOf(query);
    return true;
}

ShiftMap DetectDataDB::shiftsOf(QSqlQuery &rows)
{
    const QSqlRecord columns = rows.record();
    // Looks columns up by name, so their order in the table does not matter; a missing one gives
    // an invalid value, read below as 0 or empty text.
    const auto field = [&](const char *name) {
        const int index = columns.indexOf(QLatin1String(name));
        return index < 0 ? QVariant() : rows.value(index);
    };
    ShiftMap shifts;
    while (rows.next()) {
        ShiftInfo shift;
        shift.uid = field("uid").toInt();
        shift.name = field("type").toString();
        // Text that is no ISO time, an empty one included, gives an invalid QTime, and the shift
        // is still added.
        shift.startTime = QTime::fromString(field("starttime").toString(), Qt::ISODate);
        shift.startType = field("startType").toInt();
        shift.endTime = QTime::fromString(field("endtime").toString(), Qt::ISODate);
        shift.endType = field("EndType").toInt();
        shifts.insert(shift.name, shift);
    }
    return shifts;
}

