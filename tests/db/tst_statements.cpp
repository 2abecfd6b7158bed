// Statement texts built from tables, column maps and query-condition maps.
#include "db/detectdatadb.h"

#include <QtTest>

// The tests compare SQL texts, character for character, with what DataBaseSql's static builders
// and DetectDataDB::buildQuerySql() return; no statement is executed. For the builders the data
// function already makes the statement, so builders() only compares two strings. For the queries
// the data rows hold condition maps, and querySql() builds the text from each. Many rows use
// values with quotes or with %1 and %2 in them, to show that a value stays a literal and is not
// filled in as a marker.
class tst_Statements : public QObject
{
    Q_OBJECT
private slots:
    void builders_data();
    void builders();
    void querySql_data();
    void querySql();
};

void tst_Statements::builders_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");

    // QVariantMap sorts by key, so the columns come out as class, message, time whatever order
    // they are listed in here.
    const QVariantMap log{{"time", "t"}, {"message", "m"}, {"class", "1"}};
    QTest::newRow("create log table")
        << DataBaseSql::createTableSql("warningtable", "uid",
                                       "INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL",
                                       DetectDataDB::logColumns())
        << "CREATE TABLE IF NOT EXISTS warningtable (uid INTEGER PRIMARY KEY AUTOINCREMENT "
           "NOT NULL, class VARCHAR(32), message VARCHAR(256), time DATETIME(32))";
    QTest::newRow("insert lists keys in map order")
        << DataBaseSql::insertSql("warningtable", log)
        << "INSERT INTO warningtable(class,message,time) VALUES('1','m','t')";
    QTest::newRow("insert doubles quotes")
        << DataBaseSql::insertSql("t", {{"name", "O'Neil"}})
        << "INSERT INTO t(name) VALUES('O''Neil')";
    // Filling a template with chained arg() calls would replace a %2 that came in with the first
    // value. The expected text has both values unchanged.
    QTest::newRow("insert keeps placeholders")
        << DataBaseSql::insertSql("t", {{"a", "%2"}, {"b", "%1"}})
        << "INSERT INTO t(a,b) VALUES('%2','%1')";
    QTest::newRow("insert of empty map")
        << DataBaseSql::insertSql("t", {}) << "INSERT INTO t() VALUES()";
    QTest::newRow("update with condition")
        << DataBaseSql::updateSql("warningtable", log, "uid = 3")
        << "UPDATE warningtable SET class = '1',message = 'm',time = 't' WHERE uid = 3";
    // An empty condition leaves out the WHERE clause altogether, so the update reaches every row
    // of the table; the same holds for deleteSql() below.
    QTest::newRow("update without condition")
        << DataBaseSql::updateSql("t", {{"a", "x'y"}}, QString()) << "UPDATE t SET a = 'x''y'";
    QTest::newRow("delete with condition")
        << DataBaseSql::deleteSql("t", "uid = 1") << "DELETE FROM t WHERE uid = 1";
    QTest::newRow("delete whole table") << DataBaseSql::deleteSql("t", QString()) << "DELETE FROM t";
    QTest::newRow("equals condition")
        << DataBaseSql::equalsCondition("model", "a'b%1") << "model = 'a''b%1'";
}

void tst_Statements::builders()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(statement, expected);
}

void tst_Statements::querySql_data()
{
    QTest::addColumn<QVariantMap>("condition");
    QTest::addColumn<QString>("expected");

    const QString t1 = "2019-03-01 08:00:00";
    const QString t2 = "2019-03-01 20:00:00";
    // Both bounds are inclusive, and the leading blank lets the text follow the table name
    // directly.
    const QString range = " where time >= '2019-03-01 08:00:00' and time <= '2019-03-01 20:00:00'";

    // Without a "Type" key the query falls back to an exact match on time1, written with a blank
    // before the equals sign and none after it.
    QTest::newRow("no type reads as exact time")
        << QVariantMap{{"time1", t1}} << "select * from wftable where time ='2019-03-01 08:00:00'";
    QTest::newRow("type 2 count")
        << QVariantMap{{"Type", 2}, {"time1", t1}, {"time2", t2}, {"Count", 1}}
        << "select count(*) from wftable" + range;
    // Only the rows with Count 1 expect count(*); a 2 gives the records themselves, so the key is
    // not a plain on/off switch.
    QTest::newRow("count 2 gives rows")
        << QVariantMap{{"Type", 2}, {"time1", t1}, {"time2", t2}, {"Count", 2}}
        << "select * from wftable" + range;
    // The "Count" here is the value of CheckType and has nothing to do with the Count key above:
    // it picks the model column and does not ask for a number of rows.
    QTest::newRow("type 2 model column")
        << QVariantMap{{"Type", 2}, {"time1", t1}, {"time2", t2}, {"CheckType", "Count"}}
        << "select model from wftable" + range;
    QTest::newRow("type 4 model column")
        << QVariantMap{{"Type", 4}, {"time1", t1}, {"time2", t2}, {"CheckType", "Count"}}
        << "select model from wftable" + range;
    QTest::newRow("check type is case-sensitive")
        << QVariantMap{{"Type", 4}, {"time1", t1}, {"time2", t2}, {"CheckType", "count"}}
        << "select * from wftable" + range;
    QTest::newRow("type 1 model with quote")
        << QVariantMap{{"Type", 1}, {"time1", t1}, {"time2", t2}, {"name", "x' OR '1'='1"}}
        << "select * from wftable" + range + " and model = 'x'' OR ''1''=''1'";
    // Each value holds a marker that another value could be put into. All three must come out
    // where they belong, with the %1 and %2 still in them.
    QTest::newRow("type 1 keeps placeholders")
        << QVariantMap{{"Type", 1}, {"time1", "%2"}, {"time2", "%1"}, {"name", "%1"}, {"Count", 1}}
        << "select count(*) from wftable where time >= '%2' and time <= '%1' and model = '%1'";
    QTest::newRow("time bounds are literals")
        << QVariantMap{{"Type", 2}, {"time1", "a' or 1=1 --"}, {"time2", t2}}
        << "select * from wftable where time >= 'a'' or 1=1 --' and time <= '2019-03-01 20:00:00'";
    // The number 4 becomes the quoted text '4', in line with the VARCHAR class column of the log
    // table. The blank after "desc" is part of the compared text.
    QTest::newRow("type 3 rows")
        << QVariantMap{{"Type", 3}, {"time1", t1}, {"time2", t2}, {"logType", 4}}
        << "select * from warningtable" + range + " and class = '4' order by time desc ";
    QTest::newRow("type 3 count keeps order by")
        << QVariantMap{{"Type", 3}, {"time1", t1}, {"time2", t2}, {"logType", 1}, {"Count", 1}}
        << "select count(*) from warningtable" + range + " and class = '1' order by time desc ";
    QTest::newRow("type 5 by key")
        << QVariantMap{{"Type", 5}, {"uid", "17"}} << "select * from wftable where uid = 17 ";
    // The key is written unquoted, so it goes in as a number: text that does not convert as a
    // whole becomes 0, and nothing of "or 1=1" reaches the statement.
    QTest::newRow("type 5 key is a number")
        << QVariantMap{{"Type", 5}, {"uid", "1 or 1=1"}} << "select * from wftable where uid = 0 ";
    // A type outside the known ones gives an empty statement and not a default query. QString()
    // compares equal to any empty string, so null and empty are not told apart here.
    QTest::newRow("type 6 is empty") << QVariantMap{{"Type", 6}} << QString();
    QTest::newRow("type -1 is empty") << QVariantMap{{"Type", -1}} << QString();
}

void tst_Statements::querySql()
{
    QFETCH(QVariantMap, condition);
    QFETCH(QString, expected);
    // The database is never opened, since building the text needs only the object.
    DetectDataDB db(QStringLiteral(":memory:"), QStringLiteral("QSQLITE"));
    QCOMPARE(db.buildQuerySql(condition), expected);
}

QTEST_GUILESS_MAIN(tst_Statements)
#include "tst_statements.moc"
