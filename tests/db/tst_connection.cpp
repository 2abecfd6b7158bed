// A connection to the station's file: statements with bound values, kept
// prepared without keeping a lock, a schema that is not trusted, and a path
// that names something other than a database.
#include "db/databasesql.h"
#include "db/dblog.h"
#include "db/detectdatadb.h"
#include "db/statementrows.h"
#include "tests/support/fixturedb.h"

#include <QtTest>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <memory>

namespace {

// Runs `work` on a thread of its own and waits for it.
void onOtherThread(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    QVERIFY(thread->wait(30000));
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// How many times the statement of `query` has run since it was prepared.
int runsOf(const QSqlQuery &query)
{
    const QVariant handle = query.result()->handle();
    if (!handle.isValid())
        return 0;
    return sqlite3_stmt_status(*static_cast<sqlite3_stmt *const *>(handle.constData()),
                               SQLITE_STMTSTATUS_RUN, 0);
}

// What a view of a crafted file calls: a function of the process with an
// effect, which SQLite must not run for the schema once it is distrusted.
int calls = 0;
void countingFunction(sqlite3_context *context, int, sqlite3_value **)
{
    ++calls;
    sqlite3_result_int(context, 1);
}

// The messages of the database layer's category.
QStringList dbMessages;
QtMessageHandler previousHandler = nullptr;
void collectDbMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "rimscan.db") == 0)
        dbMessages << text;
    else
        previousHandler(type, context, text);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class tst_Connection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void valuesAreBound_data();
    void valuesAreBound();
    void boundRowsReadStraight();
    void preparedOncePerConnection();
    void preparedStatementKeepsNoLock();
    void pagesReadAreCounted();
    void schemaIsNotTrusted();
    void unusablePath_data();
    void unusablePath();
    void unusablePathAtStartUp_data();
    void unusablePathAtStartUp();
    void goneFileIsNeverCreated();
    void diagnosticsOnlyWhenAsked();

private:
    std::unique_ptr<FixtureDb> m_fixture;
    std::unique_ptr<DetectDataDB> m_db;
};

void tst_Connection::init()
{
    m_fixture = std::make_unique<FixtureDb>();
    QVERIFY(m_fixture->isValid());
    m_db = std::make_unique<DetectDataDB>(m_fixture->path(), QStringLiteral("QSQLITE"));
    QVERIFY(m_db->openDataBase());
}

void tst_Connection::cleanup()
{
    m_db.reset();
    m_fixture.reset();
}

void tst_Connection::valuesAreBound_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("quote") << "门' 未关";
    QTest::newRow("statement in a quote") << "x' or '1'='1";
    QTest::newRow("comment") << "a' --";
    QTest::newRow("placeholders") << "%1 ? :name";
    QTest::newRow("empty") << "";
}

// A value reaches the file as it is and selects only its own row, whatever
// characters it holds.
void tst_Connection::valuesAreBound()
{
    QFETCH(QString, message);
    QVERIFY(m_fixture->addLog(1, QStringLiteral("other"), QStringLiteral("2024-05-06 08:00:00")) > 0);
    QVERIFY(m_db->addLog({message, QStringLiteral("2024-05-06 09:00:00"), QStringLiteral("1")}));
    const QString matching = QStringLiteral("select count(*) from warningtable where message = ?");
    QCOMPARE(m_db->fetchCount(matching, {message}), 1);
    QSqlQuery rows = m_db->fetchDetached(
        QStringLiteral("select message, time from warningtable where message = ? and class = ?"),
        {message, QStringLiteral("1")});
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), message);
    QCOMPARE(rows.value(1).toString(), QStringLiteral("2024-05-06 09:00:00"));
    QVERIFY(!rows.next());
    QCOMPARE(m_db->fetchCount(QStringLiteral("select count(*) from warningtable")), 2);
}

void tst_Connection::boundRowsReadStraight()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_fixture->addLog(4, QStringLiteral("run %1").arg(i), QStringLiteral("2024-05-06 0%1:00:00").arg(i)) > 0);
    QSqlQuery query;
    QVERIFY(m_db->execSql(QStringLiteral("select message from warningtable where time >= ? "
                                         "order by time"),
                          {QStringLiteral("2024-05-06 01:00:00")}, query));
    StatementRows rows(query);
    QStringList messages;
    while (rows.next())
        messages << rows.value(0).toString();
    QVERIFY(!rows.failed());
    QCOMPARE(messages, QStringList({"run 1", "run 2"}));
}

// A statement run again on a connection is the one prepared the first time;
// another thread's connection prepares its own.
void tst_Connection::preparedOncePerConnection()
{
    const auto runs = [this](const QString &model) {
        int count = 0;
        m_db->runPrepared(QStringLiteral("select count(*) from wftable where model = ?"), {model},
                          [&count](QSqlQuery &query) { count = runsOf(query); });
        return count;
    };
    QCOMPARE(runs(QStringLiteral("A")), 1);
    QCOMPARE(runs(QStringLiteral("B")), 2);
    int otherThread = 0;
    onOtherThread([&] { otherThread = runs(QStringLiteral("A")); });
    QCOMPARE(otherThread, 1);
    QCOMPARE(runs(QStringLiteral("C")), 3);
}

// A statement kept prepared whose rows were not all read holds no read lock:
// the station can write at once.
void tst_Connection::preparedStatementKeepsNoLock()
{
    QVERIFY(m_fixture->addRecords(10, [](int i) {
        return FixtureDb::Record(QStringLiteral("2024-05-06 08:00:0%1").arg(i));
    }));
    QVERIFY(m_db->runPrepared(QStringLiteral("select uid from wftable where uid > ?"), {0},
                              [](QSqlQuery &query) { QVERIFY(query.next()); }));
    QSqlDatabase station = m_fixture->database();
    QSqlQuery write(station);
    QVERIFY(write.exec(QStringLiteral("pragma busy_timeout = 0")));
    QVERIFY2(write.exec(QStringLiteral("begin exclusive")), qPrintable(write.lastError().text()));
    QVERIFY(write.exec(QStringLiteral("rollback")));
}

// The pages the connections read from the file are counted, those of a
// thread's connection closed since included: a repeated read finds its pages
// in the cache, and reads them all again once another connection changed
// the file.
void tst_Connection::pagesReadAreCounted()
{
    QVERIFY(m_fixture->addRecords(100, [](int) {
        FixtureDb::Record record(QStringLiteral("2024-05-06 08:00:00"));
        record.pic = QByteArray(2000, 'p');
        return record;
    }));
    const QString everyRow = QStringLiteral("select count(pic) from wftable");
    const qint64 before = m_db->pagesRead();
    QCOMPARE(m_db->fetchCount(everyRow), 100);
    const qint64 pages = m_db->pagesRead() - before;
    QVERIFY2(pages >= 50, qPrintable(QString::number(pages)));
    QCOMPARE(m_db->fetchCount(everyRow), 100);
    QCOMPARE(m_db->pagesRead() - before, pages);

    QVERIFY(m_fixture->addLog(1, QStringLiteral("changed"), QStringLiteral("2024-05-06 09:00:00")) > 0);
    QCOMPARE(m_db->fetchCount(everyRow), 100);
    const qint64 afterChange = m_db->pagesRead();
    QVERIFY(afterChange - before >= 2 * pages);

    onOtherThread([&] { QCOMPARE(m_db->fetchCount(everyRow), 100); });
    QVERIFY(m_db->pagesRead() - afterChange >= pages);
}

// Every connection, the owner's and each thread's, distrusts the file's
// schema: a view of a crafted file cannot call a function of the process.
void tst_Connection::schemaIsNotTrusted()
{
    QSqlQuery peer(m_fixture->database());
    QVERIFY(peer.exec(QStringLiteral("create view crafted as select counted() as x")));
    const auto readView = [this] {
        QCOMPARE(sqlite3_create_function(handleOf(m_db->database()), "counted", 0, SQLITE_UTF8,
                                         nullptr, &countingFunction, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(m_db->fetchCount(QStringLiteral("pragma trusted_schema")), 0);
        QSqlError error;
        m_db->fetchCount(QStringLiteral("select x from crafted"), &error);
        QVERIFY(error.isValid());
        QVERIFY2(error.text().contains(QLatin1String("unsafe")), qPrintable(error.text()));
    };
    calls = 0;
    readView();
    onOtherThread(readView);
    QCOMPARE(calls, 0);
}

void tst_Connection::unusablePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder" << "数据库路径是一个文件夹";
    QTest::newRow("device") << "device" << "数据库路径不是普通文件";
    QTest::newRow("not a database") << "text" << "文件不是数据库";
    QTest::newRow("unreadable") << "unreadable" << "数据库文件无法读取";
}

namespace {

// Puts what `kind` names at `path`.
void putAt(const QString &path, const QString &kind)
{
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (kind == QLatin1String("text")) {
        writeFile(path, "station log\nnot a database\n");
    } else {
        writeFile(path, QByteArray());
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
}

// The superuser reads any file.
bool cannotBeMade(const QString &kind)
{
    return kind == QLatin1String("unreadable") && ::geteuid() == 0;
}

} // namespace

// A path that comes to name a folder, a device or a file that cannot be read
// as a database is told apart from a missing or replaced file, with a reason
// that names the path; it is not read as a database of no records.
void tst_Connection::unusablePath()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (cannotBeMade(kind))
        QSKIP("the superuser can read any file");
    const QString path = m_fixture->path();
    QVERIFY(m_fixture->addLog(1, QStringLiteral("alarm"), QStringLiteral("2024-05-06 08:00:00")) > 0);
    QCOMPARE(m_db->checkFile(), DataBaseSql::FileState::Same);
    QVERIFY(QFile::remove(path));
    putAt(path, kind);
    QCOMPARE(m_db->checkFile(), DataBaseSql::FileState::Unusable);
    QVERIFY2(m_db->unusableReason().contains(reason), qPrintable(m_db->unusableReason()));
    QVERIFY(m_db->unusableReason().contains(path));
    QCOMPARE(m_db->checkFile(), DataBaseSql::FileState::Unusable);
}

void tst_Connection::unusablePathAtStartUp_data()
{
    unusablePath_data();
}

// Start-up neither opens nor changes such a path; statements fail with the reason.
void tst_Connection::unusablePathAtStartUp()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (cannotBeMade(kind))
        QSKIP("the superuser can read any file");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wheelhubwf.db"));
    putAt(path, kind);
    const FileIdentity before = FileIdentity::of(path);
    DetectDataDB db(path, QStringLiteral("QSQLITE"));
    QVERIFY(!db.openDataBase());
    QVERIFY2(db.unusableReason().contains(reason), qPrintable(db.unusableReason()));
    QSqlError error;
    QCOMPARE(db.fetchCount(QStringLiteral("select count(*) from wftable"), &error), 0);
    QVERIFY(error.isValid());
    QVERIFY(error.text().contains(path));
    QVERIFY(FileIdentity::of(path).isSameVersionAs(before));
}

// After start-up no connection creates the file: one deleted stays deleted,
// whichever thread asks next.
void tst_Connection::goneFileIsNeverCreated()
{
    const QString path = m_fixture->path();
    QVERIFY(QFile::remove(path));
    QCOMPARE(m_db->checkFile(), DataBaseSql::FileState::Missing);
    onOtherThread([this] {
        QSqlError error;
        m_db->fetchCount(QStringLiteral("select count(*) from wftable where model = ?"),
                         {QStringLiteral("A")}, &error);
        QVERIFY(error.isValid());
        QVERIFY(!m_db->addLog({QStringLiteral("m"), QStringLiteral("2024-05-06 08:00:00"),
                               QStringLiteral("1")}));
    });
    QVERIFY(!QFile::exists(path));
    m_db->addLog({QStringLiteral("m"), QStringLiteral("2024-05-06 08:00:00"), QStringLiteral("1")});
    QVERIFY(!QFile::exists(path));
    // A file that is back is read again, and is not replaced by a new one.
    writeFile(path, QByteArray());
    QCOMPARE(m_db->checkFile(), DataBaseSql::FileState::Replaced);
    QSqlError error;
    m_db->fetchCount(QStringLiteral("select count(*) from wftable"), &error);
    QVERIFY(error.isValid());
    QCOMPARE(QFileInfo(path).size(), 0);
}

// Connections opened and closed are logged under rimscan.db when asked for,
// and nothing is by default.
void tst_Connection::diagnosticsOnlyWhenAsked()
{
    dbMessages.clear();
    previousHandler = qInstallMessageHandler(&collectDbMessages);
    const auto restore = qScopeGuard([] {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previousHandler);
    });
    const auto threadCount = [this] { m_db->fetchCount(QStringLiteral("select 1")); };
    onOtherThread(threadCount);
    QCOMPARE(dbMessages, QStringList());
    QLoggingCategory::setFilterRules(QStringLiteral("rimscan.db.debug=true"));
    onOtherThread(threadCount);
    QVERIFY2(dbMessages.filter(QStringLiteral("opened a connection")).size() == 1,
             qPrintable(dbMessages.join(QLatin1Char('\n'))));
    QVERIFY2(dbMessages.filter(QStringLiteral("closed the connection")).size() == 1,
             qPrintable(dbMessages.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_Connection)
#include "tst_connection.moc"
