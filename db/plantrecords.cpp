#include "db/plantrecords.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The station's columns as the production pages read them, and the key's.
const QString PageColumns = QStringLiteral(
    "line, generation, uid, channel, correlate, detecttime, diameter, hight, model, pic, time");
const QString KeyOrder = QStringLiteral(" ORDER BY time, line, generation, uid LIMIT ?");

} // namespace

PlantRecords::PlantRecords(const RecordSelection &selection, const std::optional<QString> &line)
    : m_selection(RecordSelection::production(selection.period(), selection.model()))
    , m_line(line)
{
}

QString PlantRecords::where() const
{
    const QString records = m_selection.condition();
    return m_line ? QStringLiteral(" WHERE line = ? AND ") + records
                  : QStringLiteral(" WHERE ") + records;
}

QVariantList PlantRecords::whereValues() const
{
    QVariantList values = m_selection.boundValues();
    if (m_line)
        values.prepend(*m_line);
    return values;
}

BoundStatement PlantRecords::countStatement() const
{
    return {QStringLiteral("SELECT count(*) FROM plant_production") + where(), whereValues()};
}

BoundStatement PlantRecords::firstPage(int size) const
{
    return page(QString(), {}, size);
}

// A row comparison walks the key's order in one test; the time is text
// compared byte for byte (the column's "C" collation), as the station stores it.
BoundStatement PlantRecords::pageAfter(const Key &key, int size) const
{
    return page(QStringLiteral(" AND (time, line, generation, uid) > (?, ?, ?, ?)"),
                {key.time, key.line, key.generation, key.uid}, size);
}

BoundStatement PlantRecords::page(const QString &after, const QVariantList &afterValues,
                                  int size) const
{
    const QString text = QStringLiteral("SELECT %1 FROM plant_production").arg(PageColumns) + where()
        + after + KeyOrder;
    return {text, whereValues() + afterValues + QVariantList{size}};
}

PlantRecords::Key PlantRecords::keyOf(const QSqlQuery &query)
{
    return {query.value(QStringLiteral("time")).toString(),
            query.value(QStringLiteral("line")).toString(),
            query.value(QStringLiteral("generation")).toInt(),
            query.value(QStringLiteral("uid")).toLongLong()};
}

QString PlantRecords::linesStatement()
{
    return QStringLiteral("SELECT line FROM plant_lines GROUP BY line ORDER BY line");
}
