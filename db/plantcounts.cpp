#include "db/plantcounts.h"

#include "db/productioncounts.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

constexpr int HoursPerDay = 24;

// Stamps as the station's texts, whatever the local clock's changes.
QDateTime stampOf(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, TimeText::format());
    time.setTimeSpec(Qt::UTC);
    return time;
}

QString hourText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh"));
}

} // namespace

PlantCounts::PlantCounts(const Period &period, const std::optional<QString> &line)
    : m_period(period)
    , m_line(line)
{
}

// A whole hour's records are those whose stamp starts with its hour, as a
// whole day's are those whose stamp starts with its date.
std::optional<PlantCounts::HourSpan> PlantCounts::wholeHours() const
{
    const QDateTime start = stampOf(m_period.startText());
    const QDateTime end = stampOf(m_period.endText());
    if (!start.isValid() || !end.isValid() || m_period.hours().wholeHours().isEmpty())
        return std::nullopt;
    QDateTime first(start.date(), QTime(start.time().hour(), 0), Qt::UTC);
    if (first < start)
        first = first.addSecs(3600);
    QDateTime afterLast(end.date(), QTime(end.time().hour(), 0), Qt::UTC);
    if (end.time().minute() == 59 && end.time().second() == 59)
        afterLast = afterLast.addSecs(3600);
    if (first >= afterLast)
        return std::nullopt;
    return HourSpan{hourText(first), hourText(afterLast)};
}

// All lines are the plant's lines, so that each line's part of a table is
// read through the indexes that lead with the line.
QString PlantCounts::lineTest() const
{
    return m_line ? QStringLiteral("line = ?") : QStringLiteral("line IN (SELECT line FROM plant_lines)");
}

QVariantList PlantCounts::lineValues() const
{
    return m_line ? QVariantList{*m_line} : QVariantList();
}

BoundStatement PlantCounts::hourOfDayTest(const QString &column, const QString &test) const
{
    const QVector<int> hours = m_period.hours().wholeHours();
    if (hours.size() == HoursPerDay)
        return {};
    QVariantList values;
    for (const int hour : hours)
        values << QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    QStringList marks;
    for (int i = 0; i < hours.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral(" AND substr(%1, 12, 2) %2 (%3)").arg(column, test, marks.join(QLatin1String(", "))),
            values};
}

// The rows outside the whole hours: before the first and from the one after
// the last, as two ranges of the time index, and within them those of a
// shift's partial hours.
BoundStatement PlantCounts::fromRows(const std::optional<HourSpan> &span) const
{
    const QString rows = QStringLiteral(
        "SELECT coalesce(model, '') AS model, substr(time, 1, 13) AS hour, count(*) AS records "
        "FROM plant_production WHERE %1 AND %2%3 GROUP BY 1, 2");
    QVariantList values = lineValues() + m_period.boundValues();
    if (!span)
        return {rows.arg(lineTest(), m_period.condition(), QString()), values};
    QString outside = QStringLiteral(" AND ((time >= ? AND time < ?) OR (time >= ? AND time <= ?)");
    values << m_period.startText() << span->first << span->afterLast << m_period.endText();
    const BoundStatement partial = hourOfDayTest(QStringLiteral("time"), QStringLiteral("NOT IN"));
    if (!partial.text.isEmpty()) {
        outside += QStringLiteral(" OR (time >= ? AND time < ?") + partial.text + QLatin1Char(')');
        values << span->first << span->afterLast;
        values += partial.values;
    }
    return {rows.arg(lineTest(), m_period.condition(), outside + QLatin1Char(')')), values};
}

BoundStatement PlantCounts::fromRollup(const HourSpan &span) const
{
    const BoundStatement whole = hourOfDayTest(QStringLiteral("hour"), QStringLiteral("IN"));
    return {QStringLiteral("SELECT model, hour, records FROM plant_hour_counts "
                           "WHERE %1 AND hour >= ? AND hour < ?%2")
                .arg(lineTest(), whole.text),
            lineValues() + QVariantList{span.first, span.afterLast} + whole.values};
}

// Each row: a model and no hour, or no model and an hour ("yyyy-MM-dd hh"),
// and its records.
BoundStatement PlantCounts::statement() const
{
    const std::optional<HourSpan> span = wholeHours();
    BoundStatement counted = fromRows(span);
    if (span) {
        const BoundStatement rollup = fromRollup(*span);
        counted = {counted.text + QStringLiteral(" UNION ALL ") + rollup.text, counted.values + rollup.values};
    }
    return {QStringLiteral("SELECT model, hour, sum(records)::bigint FROM (%1) counted "
                           "GROUP BY GROUPING SETS ((model), (hour))")
                .arg(counted.text),
            counted.values};
}

// From the day roll-up, a 24th of the hour roll-up's rows; a model whose
// records' stamps all name no day is not offered (it is counted as ever).
QString PlantCounts::modelsStatement()
{
    return QStringLiteral("SELECT DISTINCT model FROM plant_day_counts WHERE model <> '' ORDER BY model");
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
