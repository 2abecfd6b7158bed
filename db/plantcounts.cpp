#include "db/plantcounts.h"

#include "db/productioncounts.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

constexpr int HoursPerDay = 24;
// A stamp's day is its first characters, "yyyy-MM-dd".
constexpr int DayLength = 10;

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

// The rows before the first whole hour and from the one after the last, as
// two ranges of the time index.
BoundStatement PlantCounts::fromRows(const std::optional<HourSpan> &span) const
{
    const QString rows = QStringLiteral(
        "SELECT coalesce(model, '') AS model, substr(time, 1, 13) AS hour, count(*) AS records "
        "FROM plant_production WHERE %1 AND %2%3 GROUP BY 1, 2");
    QVariantList values = lineValues() + m_period.boundValues();
    if (!span)
        return {rows.arg(lineTest(), m_period.condition(), QString()), values};
    values << m_period.startText() << span->first << span->afterLast << m_period.endText();
    return {rows.arg(lineTest(), m_period.condition(),
                     QStringLiteral(" AND ((time >= ? AND time < ?) OR (time >= ? AND time <= ?))")),
            values};
}

// Within the whole hours, the rows of the hours a shift holds only a part
// of, on every day: each such hour's stamps as one range of the time index
// (those that start with it), narrowed by the shift's test.
BoundStatement PlantCounts::fromPartialHours(const HourSpan &span) const
{
    const QVector<int> hours = m_period.hours().partialHours();
    if (hours.isEmpty())
        return {};
    QStringList ranges;
    QVariantList values{span.first.left(DayLength), span.afterLast.left(DayLength)};
    for (const int hour : hours) {
        ranges << QStringLiteral("(?, ?)");
        const QString low = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
        // Every stamp of the hour sorts before the text whose last digit follows the hour's.
        QString high = low;
        high[1] = QChar(high.at(1).unicode() + 1);
        values << low << high;
    }
    values += lineValues() + QVariantList{span.first, span.afterLast} + m_period.boundValues();
    // Each line's range of each hour is counted on its own, through the
    // index that leads with the line; all its stamps start with the hour.
    const QString lines = m_line ? QStringLiteral("(SELECT ?::text AS line)")
                                 : QStringLiteral("(SELECT DISTINCT line FROM plant_lines)");
    return {QStringLiteral(
                "SELECT counted.model, hours.low, counted.records "
                "FROM (SELECT to_char(d, 'YYYY-MM-DD ') || part.low AS low, "
                "to_char(d, 'YYYY-MM-DD ') || part.high AS high "
                "FROM generate_series(?::date, ?::date, interval '1 day') AS d, "
                "(VALUES %1) AS part (low, high)) AS hours "
                "CROSS JOIN %2 AS lines "
                "CROSS JOIN LATERAL (SELECT coalesce(model, '') AS model, count(*) AS records "
                "FROM plant_production WHERE line = lines.line AND time >= hours.low AND time < hours.high "
                "AND time >= ? AND time < ? AND %3 GROUP BY 1) AS counted")
                .arg(ranges.join(QLatin1String(", ")), lines, m_period.condition()),
            values};
}

BoundStatement PlantCounts::fromRollup(const HourSpan &span) const
{
    const QVector<int> hours = m_period.hours().wholeHours();
    QString ofDay;
    QVariantList values = lineValues() + QVariantList{span.first, span.afterLast};
    // A shift's whole hours of each day; the whole day holds every hour.
    if (hours.size() < HoursPerDay) {
        QStringList marks;
        for (const int hour : hours) {
            marks << QStringLiteral("?");
            values << QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
        }
        ofDay = QStringLiteral(" AND substr(hour, 12, 2) IN (%1)").arg(marks.join(QLatin1String(", ")));
    }
    return {QStringLiteral("SELECT model, hour, records FROM plant_hour_counts "
                           "WHERE %1 AND hour >= ? AND hour < ?%2")
                .arg(lineTest(), ofDay),
            values};
}

// Each row: a model and no hour, or no model and an hour ("yyyy-MM-dd hh"),
// and its records.
BoundStatement PlantCounts::statement() const
{
    const std::optional<HourSpan> span = wholeHours();
    BoundStatement counted = fromRows(span);
    if (span) {
        for (const BoundStatement &part : {fromRollup(*span), fromPartialHours(*span)}) {
            if (!part.text.isEmpty())
                counted = {counted.text + QStringLiteral(" UNION ALL ") + part.text, counted.values + part.values};
        }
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
