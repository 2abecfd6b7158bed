#include "db/plantreadings.h"

namespace {

// The model under which the station classes a record as not good.
const QString NgName = QStringLiteral("NG");

} // namespace

PlantReadings::PlantReadings(const Period &period, const QString &model, const QString &column)
    : m_period(period)
    , m_model(model)
    , m_column(column)
{
}

BoundStatement PlantReadings::firstChunk(const QString &line, int size) const
{
    return chunk(line, QString(), {}, size);
}

// A row comparison walks the line's order in one test; the time is text
// compared byte for byte (the column's "C" collation), as the station stores it.
BoundStatement PlantReadings::chunkAfter(const PlantRecords::Key &key, int size) const
{
    return chunk(key.line, QStringLiteral(" AND (time, generation, uid) > (?, ?, ?)"),
                 {key.time, key.generation, key.uid}, size);
}

BoundStatement PlantReadings::chunk(const QString &line, const QString &keyTest,
                                    const QVariantList &keyValues, int size) const
{
    const QString text =
        QStringLiteral("SELECT time, %1 AS value, correlate, line, generation, uid "
                       "FROM plant_production WHERE line = ? AND model = ? AND %2%3 "
                       "ORDER BY time, generation, uid LIMIT ?")
            .arg(m_column, m_period.condition(), keyTest);
    return {text, QVariantList{line, m_model} + m_period.boundValues() + keyValues
                      + QVariantList{size}};
}

// An hour is the stamp's first 13 characters, as the line's file groups them.
BoundStatement PlantReadings::hourShares(const std::optional<QString> &line) const
{
    QVariantList values{NgName};
    if (line)
        values << *line;
    return {QStringLiteral("SELECT substr(time, 1, 13), count(*), count(*) FILTER (WHERE model = ?) "
                           "FROM plant_production WHERE %1%2 GROUP BY 1")
                .arg(line ? QStringLiteral("line = ? AND ") : QString(), m_period.condition()),
            values + m_period.boundValues()};
}
