#include "db/plantschema.h"

#include "db/dblog.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <iterator>

namespace {

// Serialises migrations and partition making between shippers.
constexpr qint64 SchemaLockKey = 0x7269'6d73'6361'6e01;

const QString MonthFormat = QStringLiteral("yyyy-MM");

// Migration n is Migrations[n - 1]; a new schema appends a step, never edits one.
const QStringList Migrations[] = {
    {QStringLiteral("CREATE TABLE plant_schema (version integer PRIMARY KEY, "
                    "applied timestamptz NOT NULL DEFAULT now())"),
     // Per line and generation of its file: the highest keys shipped.
     QStringLiteral("CREATE TABLE plant_lines (line text NOT NULL, generation integer NOT NULL, "
                    "file_identity text NOT NULL, shipped_uid bigint NOT NULL DEFAULT 0, "
                    "shipped_log_uid bigint NOT NULL DEFAULT 0, "
                    "started timestamptz NOT NULL DEFAULT now(), PRIMARY KEY (line, generation))"),
     // The station's columns; its time kept byte for byte, compared as bytes.
     QStringLiteral("CREATE TABLE plant_production (line text NOT NULL, generation integer NOT NULL, "
                    "uid bigint NOT NULL, channel integer, correlate double precision, detecttime text, "
                    "diameter double precision, hight double precision, model text, pic bytea, "
                    "time text COLLATE \"C\" NOT NULL, PRIMARY KEY (line, generation, uid, time)) "
                    "PARTITION BY RANGE (time)"),
     QStringLiteral("CREATE TABLE plant_production_other PARTITION OF plant_production DEFAULT"),
     QStringLiteral("CREATE INDEX plant_production_line_time ON plant_production (line, time, uid)"),
     QStringLiteral("CREATE INDEX plant_production_line_model_time "
                    "ON plant_production (line, model, time)"),
     QStringLiteral("CREATE TABLE plant_logs (line text NOT NULL, generation integer NOT NULL, "
                    "uid bigint NOT NULL, class text, message text, time text COLLATE \"C\", "
                    "PRIMARY KEY (line, generation, uid))"),
     QStringLiteral("CREATE INDEX plant_logs_line_time ON plant_logs (line, time, uid)"),
     // The plant roll-up: records per line, day and model, added with each chunk.
     QStringLiteral("CREATE TABLE plant_day_counts (line text NOT NULL, day date NOT NULL, "
                    "model text NOT NULL, records bigint NOT NULL, PRIMARY KEY (line, day, model))")},
    // Records per line, hour ("yyyy-MM-dd hh", the stamp's first 13
    // characters) and model, added with each chunk; filled from the rows
    // shipped before, with the shippers' chunks held off meanwhile.
    {QStringLiteral("CREATE TABLE plant_hour_counts (line text NOT NULL, hour text COLLATE \"C\" NOT NULL, "
                    "model text NOT NULL, records bigint NOT NULL, PRIMARY KEY (line, hour, model))"),
     QStringLiteral("LOCK TABLE plant_production IN SHARE MODE"),
     QStringLiteral("INSERT INTO plant_hour_counts (line, hour, model, records) "
                    "SELECT line, substr(time, 1, 13), coalesce(model, ''), count(*) "
                    "FROM plant_production GROUP BY 1, 2, 3"),
     // Per line and generation of its file: the shift table, as the viewer reads it.
     QStringLiteral("CREATE TABLE plant_shifts (line text NOT NULL, generation integer NOT NULL, "
                    "name text NOT NULL, uid bigint NOT NULL, starttime text NOT NULL, "
                    "starttype integer NOT NULL, endtime text NOT NULL, endtype integer NOT NULL, "
                    "PRIMARY KEY (line, generation, name))")},
    // The pages walk the plant's key order: of all lines, without the first
    // two a page sorts every record of the period; of one line, its key's
    // order whole lets a page by number skip records in the index alone.
    {QStringLiteral("CREATE INDEX plant_production_time ON plant_production (time, line, generation, uid)"),
     QStringLiteral("CREATE INDEX plant_logs_time ON plant_logs (time, line, generation, uid)"),
     QStringLiteral("DROP INDEX plant_production_line_time"),
     QStringLiteral("CREATE INDEX plant_production_line_time ON plant_production (line, time, generation, uid)"),
     QStringLiteral("DROP INDEX plant_logs_line_time"),
     QStringLiteral("CREATE INDEX plant_logs_line_time ON plant_logs (line, time, generation, uid)")},
};
static_assert(std::size(Migrations) == PlantSchema::Version, "one migration a version");

} // namespace

PlantSchema::PlantSchema(const QSqlDatabase &db)
    : m_db(db)
{
}

int PlantSchema::storedVersion()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT to_regclass('plant_schema') IS NOT NULL"))
        || !query.next()) {
        m_error = query.lastError().text();
        return -1;
    }
    if (!query.value(0).toBool())
        return 0;
    if (!query.exec(QStringLiteral("SELECT coalesce(max(version), 0) FROM plant_schema"))
        || !query.next()) {
        m_error = query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

QString PlantSchema::newerText(int found)
{
    return tr("工厂数据库的结构版本 %1 比本程序（版本 %2）新：请安装新版本的程序").arg(found).arg(Version);
}

QString PlantSchema::olderText(int found)
{
    return tr("工厂数据库的结构版本 %1 比本程序（版本 %2）旧：请先运行新版本的 rimscan-ship，由它升级工厂数据库")
        .arg(found)
        .arg(Version);
}

bool PlantSchema::upgrade()
{
    int found = storedVersion();
    if (found > Version) {
        m_error = newerText(found);
        return false;
    }
    while (found >= 0 && found < Version) {
        if (!runMigration(found + 1))
            return false;
        found = storedVersion();
    }
    if (found > Version)
        m_error = newerText(found);
    return found == Version;
}

// A migration that another shipper ran while this one waited for the lock
// is not run twice.
bool PlantSchema::runMigration(int version)
{
    if (!m_db.transaction()) {
        m_error = m_db.lastError().text();
        return false;
    }
    // A migration that fills a table from the rows takes as long as they need.
    bool ok = exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(SchemaLockKey))
        && exec(QStringLiteral("SET LOCAL statement_timeout = 0"));
    const int found = ok ? storedVersion() : -1;
    ok = found >= 0;
    if (ok && found < version) {
        for (const QString &statement : Migrations[version - 1])
            ok = ok && exec(statement);
        ok = ok && exec(QStringLiteral("INSERT INTO plant_schema (version) VALUES (%1)").arg(version));
    }
    if (ok && m_db.commit()) {
        qCDebug(dbLog) << "plant schema at version" << version;
        return true;
    }
    if (m_error.isEmpty())
        m_error = m_db.lastError().text();
    m_db.rollback();
    return false;
}

bool PlantSchema::exec(const QString &statement)
{
    QSqlQuery query(m_db);
    if (query.exec(statement))
        return true;
    m_error = query.lastError().text();
    return false;
}

QString PlantSchema::monthPartition(const QString &month)
{
    const QDate first = QDate::fromString(month, MonthFormat);
    return first.isValid() && month.size() == MonthFormat.size()
        ? first.toString(QStringLiteral("'plant_production_'yyyy'_'MM"))
        : QString();
}

// Months from FirstYear-01 up to LastYear-12 follow each other in byte order,
// so the month whose range holds a stamp is the last one not after it.
QString PlantSchema::containingMonth(const QByteArray &stamp)
{
    const auto month = [](int index) {
        return QStringLiteral("%1-%2").arg(FirstYear + index / 12).arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
    };
    const int months = (LastYear - FirstYear + 1) * 12;
    if (stamp < month(0).toLatin1() || stamp >= month(months).toLatin1())
        return QString();
    int low = 0;
    int high = months - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (month(middle).toLatin1() <= stamp)
            low = middle;
        else
            high = middle - 1;
    }
    return month(low);
}

// The partition's name and bounds are made of a parsed date's digits only.
bool PlantSchema::ensureMonth(const QString &month)
{
    const QString name = monthPartition(month);
    if (name.isEmpty())
        return false;
    const QDate first = QDate::fromString(month, MonthFormat);
    QSqlQuery exists(m_db);
    if (!exists.exec(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(name)) || !exists.next()) {
        m_error = exists.lastError().text();
        return false;
    }
    if (exists.value(0).toBool())
        return true;
    return exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(SchemaLockKey))
        && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 PARTITION OF plant_production "
                               "FOR VALUES FROM ('%2') TO ('%3')")
                    .arg(name, first.toString(MonthFormat), first.addMonths(1).toString(MonthFormat)));
}
