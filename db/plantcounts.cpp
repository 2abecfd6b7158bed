#include "db/plantcounts.h"

#include "db/productioncounts.h"

#include <QMap>
#include <QSqlQuery>
#include <QVariant>

PlantCounts::PlantCounts(const Period &period, const std::optional<QString> &line)
    : m_period(period)
    , m_line(line)
{
}

// The roll-up counts whole days only: a shift's hours are read from the rows.
bool PlantCounts::hasWholeDays() const
{
    const QDate first = m_period.firstWholeDay();
    return m_period.hours().isWholeDay() && first.isValid() && first <= m_period.lastWholeDay();
}

QString PlantCounts::rowTest() const
{
    return m_line ? QStringLiteral("line = ? AND ") + m_period.condition() : m_period.condition();
}

QVariantList PlantCounts::rowValues() const
{
    QVariantList values = m_period.boundValues();
    if (m_line)
        values.prepend(*m_line);
    return values;
}

// Each row: a model, no hour and its records.
BoundStatement PlantCounts::perModel() const
{
    const QString rows = QStringLiteral(
        "SELECT coalesce(model, '') AS model, NULL AS hour, count(*) AS records "
        "FROM plant_production WHERE %1%2 GROUP BY 1");
    if (!hasWholeDays())
        return {rows.arg(rowTest(), QString()), rowValues()};
    // A whole day's records are those whose stamp starts with its date.
    const QDate first = m_period.firstWholeDay();
    const QDate last = m_period.lastWholeDay();
    const QString days = QStringLiteral(
        " UNION ALL SELECT model, NULL, sum(records) FROM plant_day_counts "
        "WHERE %1day >= ? AND day <= ? GROUP BY 1");
    QVariantList values = rowValues();
    values << first.toString(Qt::ISODate) << last.addDays(1).toString(Qt::ISODate);
    if (m_line)
        values << *m_line;
    values << first << last;
    return {rows.arg(rowTest(), QStringLiteral(" AND (time < ? OR time >= ?)"))
                + days.arg(m_line ? QStringLiteral("line = ? AND ") : QString()),
            values};
}

// Each row: no model, an hour ("yyyy-MM-dd hh") and its records.
BoundStatement PlantCounts::perHour() const
{
    return {QStringLiteral("SELECT NULL, substr(time, 1, 13), count(*) FROM plant_production "
                           "WHERE %1 GROUP BY 2")
                .arg(rowTest()),
            rowValues()};
}

BoundStatement PlantCounts::statement() const
{
    const BoundStatement models = perModel();
    const BoundStatement hours = perHour();
    return {models.text + QStringLiteral(" UNION ALL ") + hours.text, models.values + hours.values};
}

ProductionCounts PlantCounts::read(QSqlQuery &rows)
{
    QMap<QString, qint64> perModel;
    QMap<QString, qint64> perHour;
    while (rows.next()) {
        const qint64 records = rows.value(2).toLongLong();
        if (rows.value(0).isNull())
            perHour[rows.value(1).toString()] += records;
        else
            perModel[rows.value(0).toString()] += records;
    }
    return ProductionCounts(perModel, perHour);
}
