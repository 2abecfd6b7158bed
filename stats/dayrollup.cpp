#include "stats/dayrollup.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sys/stat.h>

namespace {

// How long a statement waits for another viewer writing the same file.
constexpr int BusyTimeoutMs = 2000;

// The key of the database a roll-up was counted from, stored with it: the
// file's path, device, inode and birth time, so that a file put in place of
// another has another key.
QString databaseKeyOf(const QString &path)
{
    const QFileInfo info(path);
    struct stat status = {};
    const bool exists = ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) == 0;
    return QStringLiteral("%1|%2:%3|%4")
        .arg(info.absoluteFilePath())
        .arg(exists ? quint64(status.st_dev) : 0)
        .arg(exists ? quint64(status.st_ino) : 0)
        .arg(info.birthTime().toString(Qt::ISODateWithMs));
}

QString dayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// A NULL model and the empty name are one name; the file holds the empty text.
QString nameText(const QString &name)
{
    return name.isNull() ? QString(QLatin1String("")) : name;
}

QDate dayOf(const QVariant &text)
{
    return QDate::fromString(text.toString(), Qt::ISODate);
}

bool run(QSqlQuery &query, const QString &statement, const QVariantList &values = {})
{
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// The statements that store days, prepared once for a whole write.
class StoreStatements
{
public:
    explicit StoreStatements(const QSqlDatabase &db)
        : m_day(db)
        , m_clearModels(db)
        , m_clearHours(db)
        , m_model(db)
        , m_hour(db)
    {
        m_prepared = m_day.prepare(QStringLiteral("insert or replace into days values (?, ?)"))
            && m_clearModels.prepare(QStringLiteral("delete from day_models where day = ?"))
            && m_clearHours.prepare(QStringLiteral("delete from day_hours where day = ?"))
            && m_model.prepare(QStringLiteral("insert into day_models values (?, ?, ?)"))
            && m_hour.prepare(QStringLiteral("insert into day_hours values (?, ?, ?)"));
    }

    bool prepared() const { return m_prepared; }

    bool storeDay(const QString &day, qint64 records, const ProductionCounts &counts)
    {
        bool ok = exec(m_day, {day, records}) && exec(m_clearModels, {day})
            && exec(m_clearHours, {day});
        for (auto it = counts.perModel().cbegin(); ok && it != counts.perModel().cend(); ++it)
            ok = exec(m_model, {day, nameText(it.key()), it.value()});
        for (auto it = counts.perHour().cbegin(); ok && it != counts.perHour().cend(); ++it)
            ok = exec(m_hour, {day, it.key(), it.value()});
        return ok;
    }

    QString errorText() const { return m_errorText; }

private:
    bool exec(QSqlQuery &query, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (query.exec())
            return true;
        m_errorText = query.lastError().text();
        return false;
    }

    QSqlQuery m_day;
    QSqlQuery m_clearModels;
    QSqlQuery m_clearHours;
    QSqlQuery m_model;
    QSqlQuery m_hour;
    bool m_prepared = false;
    QString m_errorText;
};

} // namespace

DayRollup::DayRollup(const QString &filePath, const QString &databasePath)
    : m_filePath(filePath)
    , m_databasePath(databasePath)
    , m_connection(QStringLiteral("rimscan-rollup-%1").arg(quintptr(this), 0, 16))
{
}

DayRollup::~DayRollup()
{
    close();
}

bool DayRollup::prepare()
{
    m_errorText.clear();
    m_databaseIdentity = databaseKeyOf(m_databasePath);
    const bool isOpen = QSqlDatabase::database(m_connection, false).isOpen();
    if (!isOpen && !open())
        return rebuild();
    return belongsHere() || rebuild();
}

bool DayRollup::open()
{
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    return db.open() || fail(db.lastError().text());
}

void DayRollup::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// The file's own note of its version and database; a file that cannot be
// read (empty, random bytes) has none.
bool DayRollup::belongsHere() const
{
    QSqlQuery info(QSqlDatabase::database(m_connection, false));
    if (!run(info, QStringLiteral("select key,value from rollup_info")))
        return false;
    QMap<QString, QString> values;
    while (info.next())
        values.insert(info.value(0).toString(), info.value(1).toString());
    return values.value(QStringLiteral("version")) == QString::number(Version)
        && values.value(QStringLiteral("database")) == m_databaseIdentity;
}

// A file that is not this database's roll-up goes, with any journal left of
// an interrupted write, which would otherwise be played into the new file.
bool DayRollup::rebuild()
{
    close();
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")}) {
        QFile file(m_filePath + suffix);
        if (file.exists() && !file.remove())
            return fail(file.errorString());
    }
    return open() && createLayout();
}

bool DayRollup::createLayout()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    const bool created = db.transaction()
        && run(query, QStringLiteral("create table rollup_info (key text primary key, value text)"))
        && run(query, QStringLiteral("create table days (day text primary key,"
                                     " records integer not null)"))
        && run(query, QStringLiteral("create table day_models (day text not null,"
                                     " model text not null, records integer not null,"
                                     " primary key (day, model)) without rowid"))
        && run(query, QStringLiteral("create table day_hours (day text not null,"
                                     " hour text not null, records integer not null,"
                                     " primary key (day, hour)) without rowid"))
        && run(query, QStringLiteral("insert into rollup_info values ('version', ?), ('database', ?)"),
               {QString::number(Version), m_databaseIdentity})
        && db.commit();
    if (created)
        return true;
    const QString reason = query.lastError().isValid() ? query.lastError().text()
                                                       : db.lastError().text();
    db.rollback();
    close();
    return fail(reason);
}

QMap<QDate, DayRollup::Day> DayRollup::days(const QDate &first, const QDate &last)
{
    const QVariantList range{dayText(first), dayText(last)};
    QMap<QDate, Day> found;
    QSqlQuery marks = select(QStringLiteral("select day,records from days where day between ? and ?"),
                             range);
    while (marks.next())
        found[dayOf(marks.value(0))].mark.records = marks.value(1).toLongLong();
    QMap<QDate, QMap<QString, qint64>> perModel;
    QMap<QDate, QMap<QString, qint64>> perHour;
    const bool read = marks.isActive()
        && readCountsPerDay(QStringLiteral("select day,model,records from day_models"
                                           " where day between ? and ?"),
                            range, perModel)
        && readCountsPerDay(QStringLiteral("select day,hour,records from day_hours"
                                           " where day between ? and ?"),
                            range, perHour);
    // A file whose tables cannot be read is not trusted in part: it is rebuilt.
    if (!read) {
        rebuild();
        return {};
    }
    for (auto it = found.begin(); it != found.end(); ++it)
        it->counts = ProductionCounts(perModel.value(it.key()), perHour.value(it.key()));
    return found;
}

QSqlQuery DayRollup::select(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    run(query, statement, values);
    return query;
}

bool DayRollup::readCountsPerDay(const QString &statement, const QVariantList &range,
                                 QMap<QDate, QMap<QString, qint64>> &counts) const
{
    QSqlQuery rows = select(statement, range);
    while (rows.next())
        counts[dayOf(rows.value(0))].insert(rows.value(1).toString(), rows.value(2).toLongLong());
    return rows.isActive() && !rows.lastError().isValid();
}

bool DayRollup::store(const QMap<QDate, Day> &days)
{
    if (days.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return fail(db.lastError().text());
    StoreStatements statements(db);
    bool ok = statements.prepared();
    for (auto it = days.cbegin(); ok && it != days.cend(); ++it)
        ok = statements.storeDay(dayText(it.key()), it->mark.records, it->counts);
    if (ok && db.commit())
        return true;
    const QString reason = statements.errorText().isEmpty() ? db.lastError().text()
                                                            : statements.errorText();
    db.rollback();
    return fail(reason);
}

bool DayRollup::fail(const QString &errorText)
{
    m_errorText = errorText;
    return false;
}
