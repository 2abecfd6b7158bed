/*
 * Deletes plant data older than a number of days in one transaction. run() works out the first day
 * kept, drops the month partitions wholly before it, then deletes the older rows and counts that
 * remain. The steps are chained, so the first failure stops them, keeps its reason and rolls
 * everything back.
 */
#include "ship/plantretention.h"

#include "db/plantschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

PlantRetention::PlantRetention(const QSqlDatabase &plant, int keepDays)
    : m_plant(plant)
    , m_keepDays(keepDays)
{
}

bool PlantRetention::exec(const QString &statement, const QVariant &bound)
{
    QSqlQuery query(m_plant);
    // The server prepares no DROP: a statement without a value runs as it is.
    bool ran = false;
    if (bound.isValid()) {
        query.prepare(statement);
        query.addBindValue(bound);
        ran = query.exec();
    } else {
        ran = query.exec(statement);
    }
    if (ran)
        return true;
    return fail(query.lastError().text());
}

bool PlantRetention::fail(const QString &detail)
{
    m_error = tr("无法清理工厂数据库：%1").arg(detail);
    return false;
}

bool PlantRetention::run(const QDate &today)
{
    const QDate firstKept = today.addDays(-m_keepDays);
    // Stamps are compared as text. With 30 days kept on 2025-05-15 the limit is \"2025-04-15\",
    // which sorts before \"2025-04-15 00:00:00\", so that day stays. An empty stamp sorts before
    // the limit and is deleted.
    const QString stamp = firstKept.toString(Qt::ISODate);
    if (!m_plant.transaction())
        return fail(m_plant.lastError().text());
    const bool removed = dropMonthsBefore(firstKept)
        && exec(QStringLiteral("DELETE FROM plant_production WHERE time < ?"), stamp)
        && exec(QStringLiteral("DELETE FROM plant_logs WHERE time < ?"), stamp)
        && exec(QStringLiteral("DELETE FROM plant_day_counts WHERE day < ?"), firstKept)
        && exec(QStringLiteral("DELETE FROM plant_hour_counts WHERE hour < ?"), stamp);
    if (removed && m_plant.commit())
        return true;
    if (removed)
        fail(m_plant.lastError().text());
    // PostgreSQL's DROP TABLE is transactional, so this brings back dropped months too.
    m_plant.rollback();
    return false;
}

// A month's partition goes whole once its last day is before the first day kept.
bool PlantRetention::dropMonthsBefore(const QDate &firstKept)
{
    QSqlQuery parts(m_plant);
    if (!parts.exec(QStringLiteral("SELECT c.relname FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid "
                                   "WHERE i.inhparent = 'plant_production'::regclass")))
        return fail(parts.lastError().text());
    const QDate keptMonth(firstKept.year(), firstKept.month(), 1);
    QStringList old;
    while (parts.next()) {
        const QString name = parts.value(0).toString();
        // A name ending in 2025_03 gives \"2025-03\". Rebuilding the name from it must give the
        // same name, which leaves out other partitions and keeps odd names out of the DROP, where
        // a name cannot be bound. The check also has to come before the date's, because a null
        // date compares as earlier than a real one.
        const QString partMonth = name.mid(name.size() - 7).replace(QLatin1Char('_'), QLatin1Char('-'));
        if (PlantSchema::monthPartition(partMonth) == name
            && QDate::fromString(partMonth, QStringLiteral("yyyy-MM")) < keptMonth)
            old << name;
    }
    // The names are collected first, so no partition is dropped while the catalog is still being
    // read.
    for (const QString &name : qAsConst(old)) {
        if (!exec(QStringLiteral("DROP TABLE %1").arg(name)))
            return false;
    }
    return true;
}
