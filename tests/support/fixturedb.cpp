/*
 * Builds SQLite databases for tests and fills them row by row. DetectDataDB first creates the main
 * file's tables; the fixture then opens a connection of its own and prepares one insert per table,
 * which the add functions reuse. The model database is separate and is written in one go over a
 * short-lived connection. Failures are logged as warnings and returned as false or -1. On
 * destruction the prepared queries go first, then the connection, then the files.
 */
#include "fixturedb.h"

#include "db/detectdatadb.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSqlError>
#include <QStringList>

namespace {

const QString Driver = QStringLiteral("QSQLITE");

// Columns a and b of table t give "INSERT INTO t(a,b) VALUES(?,?)": "?,?," loses its last comma.
// At least one column is needed.
QString insertStatement(const QString &table, const QStringList &columns)
{
    const QString places = QStringLiteral("?,").repeated(columns.size()).chopped(1);
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(table, columns.join(QLatin1Char(',')), places);
}

bool prepare(QSqlQuery &query, const QString &table, const QStringList &columns)
{
    if (query.prepare(insertStatement(table, columns)))
        return true;
    qWarning("FixtureDb: cannot prepare the insert into %s: %s", qPrintable(table),
             qPrintable(query.lastError().text()));
    return false;
}

// Binds by position, so `values` must follow the column order given to prepare(). Returns the new
// row's id, or -1 on failure.
qint64 insert(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return query.lastInsertId().toLongLong();
    qWarning("FixtureDb: insert failed: %s", qPrintable(query.lastError().text()));
    return -1;
}

// Inserts the names in list order and stops at the first failure; rows already inserted stay, as
// there is no transaction around them.
bool fillModels(const QSqlDatabase &db, const QVariantList &names)
{
    QSqlQuery query(db);
    const QString create = DataBaseSql::createTableSql(
        QStringLiteral("modelTable"), QStringLiteral("uid"),
        QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"),
        {{QStringLiteral("model"), QStringLiteral("VARCHAR(32)")}});
    if (!query.exec(create)) {
        qWarning("FixtureDb: cannot create modelTable: %s", qPrintable(query.lastError().text()));
        return false;
    }
    if (!prepare(query, QStringLiteral("modelTable"), {QStringLiteral("model")}))
        return false;
    for (const QVariant &name : names) {
        if (insert(query, {name}) < 0)
            return false;
    }
    return true;
}

// Qt keeps connections in one table for the whole process, and adding one under a name in use
// replaces the old one. The atomic counter gives each fixture its own name, even across threads.
QString newConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("FixtureDb-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

FixtureDb::FixtureDb()
    : m_temporary(std::make_unique<QTemporaryDir>())
    , m_folder(m_temporary->path())
{
    // Without a folder no connection is made, and isValid() then reports false.
    if (m_temporary->isValid())
        create();
}

FixtureDb::FixtureDb(const QString &folder)
    : m_folder(folder)
{
    // Files left by an earlier run, a journal above all, must not mix with
    // the new database.
    removeFiles();
    create();
}

FixtureDb::~FixtureDb()
{
    // A query keeps its connection in use, and removing a connection in use makes Qt warn and
    // breaks the queries left on it. Empty queries are therefore assigned before the removal.
    m_recordInsert = QSqlQuery();
    m_logInsert = QSqlQuery();
    m_shiftInsert = QSqlQuery();
    if (!m_connection.isEmpty()) {
        // The false stops Qt from opening a closed connection just to close it again.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    // A temporary folder deletes itself with its contents; a folder given by the caller stays, and
    // only the fixture's files in it go.
    if (!m_temporary)
        removeFiles();
}

void FixtureDb::create()
{
    if (!QDir().mkpath(m_folder)) {
        qWarning("FixtureDb: cannot create %s", qPrintable(m_folder));
        return;
    }
    {
        // The block ends the schema object before the fixture's own connection is opened.
        DetectDataDB schema(path(), Driver);
        if (!schema.openDataBase())
            qWarning("FixtureDb: cannot create %s", qPrintable(path()));
    }
    m_connection = newConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, m_connection);
    // Qt reads the file name and the options when the connection opens, so both are set before
    // open().
    db.setDatabaseName(path());
    // A running window may be reading when a test adds rows.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DataBaseSql::BusyTimeoutMs));
    if (!db.open()) {
        qWarning("FixtureDb: cannot open %s: %s", qPrintable(path()),
                 qPrintable(db.lastError().text()));
        return;
    }
    // Each list of columns here fixes the order in which the matching add function must pass its
    // values.
    m_recordInsert = QSqlQuery(db);
    prepare(m_recordInsert, QStringLiteral("wftable"),
            {QStringLiteral("time"), QStringLiteral("model"), QStringLiteral("correlate"),
             QStringLiteral("detecttime"), QStringLiteral("diameter"), QStringLiteral("hight"),
             QStringLiteral("channel"), QStringLiteral("pic")});
    m_logInsert = QSqlQuery(db);
    prepare(m_logInsert, QStringLiteral("warningtable"),
            {QStringLiteral("class"), QStringLiteral("message"), QStringLiteral("time")});
    m_shiftInsert = QSqlQuery(db);
    prepare(m_shiftInsert, QStringLiteral("wftimetable_2"),
            {QStringLiteral("type"), QStringLiteral("starttime"), QStringLiteral("endtime"),
             QStringLiteral("startType"), QStringLiteral("EndType")});
}

void FixtureDb::removeFiles() const
{
    // SQLite names its side files by appending to the database's name, as in "wheelhubwf.db-wal".
    // Removing one that does not exist does no harm.
    for (const QString &file : {path(), modelPath()}) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
    }
    // rmdir() removes only an empty folder, so "pattern" stays if it holds anything else.
    QDir(m_folder).rmdir(QStringLiteral("pattern"));
}

// Tells only whether the connection is open; an insert that could not be prepared shows up as a
// warning and as -1 from its add function.
bool FixtureDb::isValid() const
{
    return database().isOpen();
}

QString FixtureDb::folder() const
{
    return m_folder;
}

QString FixtureDb::path() const
{
    return QDir(m_folder).filePath(QStringLiteral("wheelhubwf.db"));
}

QString FixtureDb::modelPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("pattern/modelTemplate.db"));
}

QSqlDatabase FixtureDb::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

qint64 FixtureDb::addRecord(const Record &record)
{
    return insert(m_recordInsert, {record.time, record.model, record.correlate, record.detecttime,
                                   record.diameter, record.hight, record.channel, record.pic});
}

// A null QVariant is stored as SQL NULL.
qint64 FixtureDb::addLog(const QVariant &logClass, const QVariant &message, const QVariant &time)
{
    return insert(m_logInsert, {logClass, message, time});
}

qint64 FixtureDb::addShift(const QVariant &name, const QVariant &start, const QVariant &end,
                           const QVariant &startType, const QVariant &endType)
{
    return insert(m_shiftInsert, {name, start, end, startType, endType});
}

// When the transaction cannot begin, `work` is not run. Otherwise the commit follows whatever
// `work` did, so a failed insert inside it must be noted by the caller, as addRecords() does.
bool FixtureDb::transaction(const std::function<void()> &work)
{
    QSqlDatabase db = database();
    if (!db.transaction()) {
        qWarning("FixtureDb: cannot begin: %s", qPrintable(db.lastError().text()));
        return false;
    }
    work();
    if (db.commit())
        return true;
    qWarning("FixtureDb: cannot commit: %s", qPrintable(db.lastError().text()));
    // A failed commit can leave the transaction open, which would block the next one from
    // beginning.
    db.rollback();
    return false;
}

// Stops at the first failed insert but still commits the rows before it: if the third of five
// fails, two rows stay and the result is false.
bool FixtureDb::addRecords(int count, const std::function<Record(int index)> &make)
{
    bool added = true;
    const bool committed = transaction([&] {
        for (int i = 0; added && i < count; ++i)
            added = addRecord(make(i)) >= 0;
    });
    return committed && added;
}

bool FixtureDb::writeModels(const QVariantList &names)
{
    // The old file goes first, so each call replaces the whole list of models instead of adding to
    // it.
    QFile::remove(modelPath());
    if (!QDir(m_folder).mkpath(QStringLiteral("pattern")))
        return false;
    const QString connection = m_connection + QStringLiteral("-models");
    bool written = false;
    {
        // The block destroys this handle before removeDatabase(), which needs the connection to be
        // out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection);
        db.setDatabaseName(modelPath());
        written = db.open() && fillModels(db, names);
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}

// Returns the encoded file's bytes, not raw pixels. A format that Qt cannot write gives a warning,
// and the caller gets whatever was written until then.
QByteArray FixtureDb::image(const QSize &size, const QColor &color, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        qWarning("FixtureDb: cannot encode %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

FixtureDb::Record FixtureDb::longRecord(int index)
{
    // The index counts seconds from 08:00 today, so 75 gives 08:01:15. QTime wraps at midnight
    // without changing the date: index 57600 gives 00:00:00 of the same day.
    Record record(QDateTime(QDate::currentDate(), QTime(8, 0).addSecs(index))
                      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                  QStringLiteral("WH-22.5x9.0J-ET45-PCD5x114.3-CB67.1-STEEL-SILVER-%1").arg(index));
    record.correlate = 0.999999;
    record.detecttime = 9999.999;
    record.diameter = 9999.999;
    record.hight = -9999.999;
    record.pic = image(QSize(320, 240));
    return record;
}
