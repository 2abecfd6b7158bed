// Opening the detection and model databases: schema creation, broken files,
// shift table and model list.
#include "db/detectdatadb.h"
#include "db/modeldb.h"

#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Runs statements on a file through a connection of the test's own.
class Peer
{
public:
    // The connection name comes from the path, so two peers on one file must not overlap. SQLite
    // creates a missing file, which the tests use to prepare databases. The result of open() is
    // not checked; a failure shows up when exec() returns false.
    explicit Peer(const QString &path)
        : m_name(QStringLiteral("peer:") + path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Peer()
    {
        // The temporary handle ends with this line, before removeDatabase, which needs the
        // connection to be out of use.
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        return query.exec(sql);
    }
    // A failing statement gives an empty list, so a comparison with expected rows fails instead of
    // passing unnoticed.
    QStringList column(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        query.exec(sql);
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
    QStringList schema()
    {
        // Leaves out SQLite's internal objects, such as the sqlite_sequence table that
        // AUTOINCREMENT brings with it. Sorting by name makes the result independent of the order
        // of creation.
        return column(QStringLiteral("select type || ' ' || name || ': ' || sql from sqlite_master "
                                     "where name not like 'sqlite_%' order by name"));
    }

private:
    QString m_name;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening with WriteOnly truncates an existing file, so a name can be used again by the next
    // data row. The data is flushed and closed when the QFile goes out of scope.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Compares what DetectDataDB and ModelDB do with what a separate Peer connection, or the raw bytes
// of the file, shows. Detection databases are created and completed on opening, while a model
// database has to exist already.
class tst_Schema : public QObject
{
    Q_OBJECT
private slots:
    void newFileGetsSchema_data();
    void newFileGetsSchema();
    void existingTablesAreKept();
    void missingTablesAreAdded();
    void brokenFileIsLeftAlone_data();
    void brokenFileIsLeftAlone();
    void tableWithoutExpectedColumns();
    void failingStatement();
    void logRows();
    void shiftTable();
    void modelList_data();
    void modelList();
    void modelFileIsNeverCreated();
    void twoFilesTwoConnections();

private:
    // One folder serves the whole run and is not emptied between tests, so each test needs file
    // names of its own.
    QTemporaryDir m_dir;
};

void tst_Schema::newFileGetsSchema_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("missing file") << false;
    QTest::newRow("empty file") << true;
}

void tst_Schema::newFileGetsSchema()
{
    QFETCH(bool, emptyFile);
    // The flag is formatted as a number, giving new-0.db and new-1.db, so the two data rows do not
    // meet in one file.
    const QString path = m_dir.filePath(QStringLiteral("new-%1.db").arg(emptyFile));
    if (emptyFile)
        writeFile(path, QByteArray());
    DetectDataDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    Peer peer(path);
    // sqlite_master keeps the text of the create statements, so this pins the exact wording,
    // including column order and spacing. The entries are listed in name order, as schema()
    // returns them.
    QCOMPARE(peer.schema(), QStringList({
        "index idx_warningtable: CREATE INDEX idx_warningtable ON warningtable (time COLLATE BINARY ASC)",
        "index idx_wftable: CREATE INDEX idx_wftable ON wftable (time COLLATE BINARY ASC)",
        "table warningtable: CREATE TABLE warningtable (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "class VARCHAR(32), message VARCHAR(256), time DATETIME(32))",
        "table wftable: CREATE TABLE wftable (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "channel INT(100), correlate INT(100), detecttime VARCHAR(32), diameter INT(100), "
        "hight INT(100), model VARCHAR(32), pic BLOB, time DATETIME(32))",
        "table wftimetable_2: CREATE TABLE wftimetable_2 (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "EndType INT(100), endtime VARCHAR(32), startType INT(100), starttime VARCHAR(32), "
        "type VARCHAR(32))"}));
}

void tst_Schema::existingTablesAreKept()
{
    const QString path = m_dir.filePath("full.db");
    {
        Peer peer(path);
        QVERIFY(peer.exec("create table wftable (uid integer primary key, time text, model text)"));
        QVERIFY(peer.exec("create table wftimetable_2 (type text)"));
        QVERIFY(peer.exec("create table warningtable (time text, message text, class text)"));
        QVERIFY(peer.exec("insert into wftable (time, model) values ('2024-05-06 08:00:00', 'A')"));
    }
    // Read after the peer has closed. Equal bytes afterwards show that opening a file with all
    // three tables writes nothing to it, not even a missing index.
    const QByteArray before = fileBytes(path);
    DetectDataDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    QCOMPARE(fileBytes(path), before);
}

void tst_Schema::missingTablesAreAdded()
{
    const QString path = m_dir.filePath("partial.db");
    {
        Peer peer(path);
        QVERIFY(peer.exec("create table wftable (uid integer primary key, time text, model text)"));
        QVERIFY(peer.exec("create index own_index on wftable (model)"));
    }
    DetectDataDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    Peer peer(path);
    const QStringList schema = peer.schema();
    // Five entries: the peer's table and index, the two added tables and idx_warningtable. The
    // index on wftable is absent because that table was already there; an index is added together
    // with its table.
    QCOMPARE(schema.size(), 5);
    // SQLite stores the opening keywords in upper case and the rest as typed, hence CREATE INDEX
    // beside a lower-case "on".
    QVERIFY(schema.contains("index own_index: CREATE INDEX own_index on wftable (model)"));
    QVERIFY(schema.contains(
        "table wftable: CREATE TABLE wftable (uid integer primary key, time text, model text)"));
    QVERIFY(schema.filter("idx_warningtable").size() == 1);
    QVERIFY(schema.filter("table wftimetable_2").size() == 1);
    QVERIFY(schema.filter("idx_wftable").isEmpty());
}

void tst_Schema::brokenFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(64 * 1024, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << noise;
    QTest::newRow("text file") << QByteArray("station log\nnot a database\n");
}

void tst_Schema::brokenFileIsLeftAlone()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("broken.db");
    writeFile(path, bytes);
    {
        DetectDataDB db(path, "QSQLITE");
        // The result is left unchecked, since SQLite may not look at the content until the first
        // statement. What counts is that the reads below fail and deliver nothing.
        db.openDataBase();
        ShiftMap shifts;
        QVERIFY(!db.loadShiftTable(shifts));
        QVERIFY(shifts.isEmpty());
        QSqlQuery rows = db.fetchDetached("select * from wftable");
        QVERIFY(!rows.next());
    }
    // Compared after the block has closed the database, so a write made while closing would be
    // noticed too.
    QCOMPARE(fileBytes(path), bytes);
}

void tst_Schema::tableWithoutExpectedColumns()
{
    const QString path = m_dir.filePath("columns.db");
    {
        Peer peer(path);
        QVERIFY(peer.exec("create table wftimetable_2 (name text)"));
        QVERIFY(peer.exec("insert into wftimetable_2 values ('早班')"));
    }
    DetectDataDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    ShiftMap shifts;
    // Missing columns do not fail the load: the row still gives one entry, with an empty name and
    // a null start time.
    QVERIFY(db.loadShiftTable(shifts));
    QCOMPARE(shifts.size(), 1);
    QVERIFY(shifts.first().name.isEmpty());
    QVERIFY(shifts.first().startTime.isNull());
}

void tst_Schema::failingStatement()
{
    DetectDataDB detect(m_dir.filePath("fail.db"), "QSQLITE");
    QVERIFY(detect.openDataBase());
    QSqlQuery result;
    QVERIFY(!detect.execSql("select * from no_such_table", result));
    QVERIFY(!result.isActive());
    QVERIFY(result.lastError().isValid());
    QVERIFY(!result.next());
    // The same query object is used again on purpose: an earlier failure must not spoil the next
    // statement.
    QVERIFY(detect.execSql("select 42", result));
    QVERIFY(result.next());
    QCOMPARE(result.value(0).toInt(), 42);

    // A model list that could not be opened fails its statements with a reason.
    ModelDB model(m_dir.filePath("fail-model.db"), "QSQLITE");
    QVERIFY(!model.openDataBase());
    // The query still holds the successful "select 42", so a valid error afterwards shows that the
    // failed call replaced its state.
    QVERIFY(!model.execSql("select 1", result));
    QVERIFY(result.lastError().isValid());
    QVERIFY(!result.next());
}

void tst_Schema::logRows()
{
    const QString path = m_dir.filePath("log.db");
    DetectDataDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    QVERIFY(db.clearAllData());
    // The fields are message, time and class, in that order. The quote in the message has to
    // arrive in the table unchanged.
    QVERIFY(db.addLog({"门' 未关", "2024-05-06 08:00:00", "1"}));
    Peer peer(path);
    QCOMPARE(peer.column("select message || '|' || time || '|' || class from warningtable"),
             QStringList{"门' 未关|2024-05-06 08:00:00|1"});
    QVERIFY(peer.exec("insert into wftimetable_2 (type) values ('早班')"));
    QVERIFY(db.clearAllData());
    QVERIFY(peer.column("select count(*) from warningtable") == QStringList{"0"});
    // Clearing removes the log rows but leaves the shift table, which is configuration and not
    // collected data.
    QVERIFY(peer.column("select count(*) from wftimetable_2") == QStringList{"1"});
    // Without a table name or without values there is no statement to build, so both calls must
    // report failure.
    QVERIFY(!db.insertData(QString(), {{"a", 1}}));
    QVERIFY(!db.insertData("warningtable", {}));
}

void tst_Schema::shiftTable()
{
    const QString path = m_dir.filePath("shifts.db");
    DetectDataDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    ShiftMap shifts;
    QVERIFY(db.loadShiftTable(shifts));
    QVERIFY(shifts.isEmpty());

    Peer peer(path);
    // The rows cover a shift that runs past midnight, a name that occurs twice and a start time
    // that cannot be parsed.
    QVERIFY(peer.exec("insert into wftimetable_2 (type, starttime, endtime, startType, EndType) "
                      "values ('夜班', '20:00:00', '08:00:00', 1, 2), "
                      "('早班', '07:30:00', '19:30:00', 0, 0), "
                      "('早班', '08:00:00', '20:00:00', 3, 4), "
                      "('坏班', 'noon', '12:00:00', 0, 0)"));
    QVERIFY(db.loadShiftTable(shifts));
    // The keys come out sorted by character code, not in the order of insertion.
    QCOMPARE(shifts.keys(), QStringList({"坏班", "夜班", "早班"}));
    // For a repeated name the later row wins as a whole: 08:00 with types 3 and 4 replaces 07:30
    // with 0 and 0.
    QCOMPARE(shifts["早班"].startTime, QTime(8, 0));
    QCOMPARE(shifts["早班"].startType, 3);
    QCOMPARE(shifts["早班"].endType, 4);
    QCOMPARE(shifts["夜班"].endTime, QTime(8, 0));
    // An unreadable time becomes a null QTime, while the rest of the row is still loaded.
    QVERIFY(shifts["坏班"].startTime.isNull());
    QCOMPARE(shifts["坏班"].endTime, QTime(12, 0));
}

void tst_Schema::modelList_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("order and duplicates kept") << "('A'), ('B'), ('A')" << QStringList{"A", "B", "A"};
    QTest::newRow("null is an empty name") << "('A'), (NULL)" << QStringList{"A", ""};
    QTest::newRow("empty table") << QString() << QStringList();
}

void tst_Schema::modelList()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, expected);
    // Each data row gets its own file, since "create table" would fail on a file that already has
    // the table.
    const QString path = m_dir.filePath(QStringLiteral("model-%1.db").arg(QTest::currentDataTag()));
    {
        Peer peer(path);
        QVERIFY(peer.exec("create table modelTable (id integer primary key, model text)"));
        if (!rows.isEmpty())
            QVERIFY(peer.exec("insert into modelTable (model) values " + rows));
    }
    ModelDB db(path, "QSQLITE");
    QVERIFY(db.openDataBase());
    QCOMPARE(db.getModelList(), expected);
}

void tst_Schema::modelFileIsNeverCreated()
{
    const QString missingFile = m_dir.filePath("none.db");
    // In an existing folder SQLite would create the file by itself, so the first path shows that
    // ModelDB prevents it. The second path covers a folder that is missing as well.
    const QString missingFolder = m_dir.filePath("pattern/none.db");
    for (const QString &path : {missingFile, missingFolder}) {
        ModelDB db(path, "QSQLITE");
        QVERIFY(!db.openDataBase());
        QVERIFY(db.getModelList().isEmpty());
        // Checked after the list was requested, so a file created as late as the first query would
        // be found too.
        QVERIFY(!QFile::exists(path));
    }
}

// Qt keeps connections by name, and adding one under a used name replaces the old one. If both
// objects shared a name, the row added through the first would not be counted as 1 in one file and
// 0 in the other.
void tst_Schema::twoFilesTwoConnections()
{
    DetectDataDB first(m_dir.filePath("one.db"), "QSQLITE");
    DetectDataDB second(m_dir.filePath("two.db"), "QSQLITE");
    QVERIFY(first.openDataBase());
    QVERIFY(second.openDataBase());
    QVERIFY(first.addLog({"only in one", "2024-05-06 08:00:00", "1"}));
    QSqlQuery one = first.fetchDetached("select count(*) from warningtable");
    QSqlQuery two = second.fetchDetached("select count(*) from warningtable");
    QVERIFY(one.next() && two.next());
    QCOMPARE(one.value(0).toInt(), 1);
    QCOMPARE(two.value(0).toInt(), 0);
}

// No window is involved, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
