#include "db/plantrecords.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The station's columns as the production pages read them, and the key's.
const QString PageColumns = QStringLiteral(
    "line, generation, uid, channel, correlate, detecttime, diameter, hight, model, pic, time");
const QString Ascending = QStringLiteral(" ORDER BY time, line, generation, uid");
const QString Descending =
    QStringLiteral(" ORDER BY time DESC, line DESC, generation DESC, uid DESC");
const QString Limit = QStringLiteral(" LIMIT ?");

QString orderBy(PlantRecords::Order order)
{
    return order == PlantRecords::Order::OldestFirst ? Ascending : Descending;
}

QVariantList valuesOf(const PlantRecords::Key &key)
{
    return {key.time, key.line, key.generation, key.uid};
}

} // namespace

PlantRecords::PlantRecords(const RecordSelection &selection, const std::optional<QString> &line,
                           Order order)
    : m_selection(RecordSelection::production(selection.period(), selection.model()))
    , m_line(line)
    , m_order(order)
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
    return rows(QString(), {}, m_order, size);
}

// A row comparison walks the key's order in one test; the time is text
// compared byte for byte (the column's "C" collation), as the station stores it.
BoundStatement PlantRecords::pageAfter(const Key &key, int size) const
{
    return rows(keyTest(m_order), valuesOf(key), m_order, size);
}

BoundStatement PlantRecords::pageBefore(const Key &key, int size) const
{
    return backwards(keyTest(reversed()), valuesOf(key), size);
}

BoundStatement PlantRecords::lastRecords(int size) const
{
    return backwards(QString(), {}, size);
}

BoundStatement PlantRecords::pageAt(int offset, int size) const
{
    BoundStatement page = rows(QString(), {}, m_order, size);
    page.text += QStringLiteral(" OFFSET ?");
    page.values << offset;
    return page;
}

BoundStatement PlantRecords::pictureOf(const Key &key)
{
    return {QStringLiteral("SELECT pic FROM plant_production "
                           "WHERE time = ? AND line = ? AND generation = ? AND uid = ?"),
            valuesOf(key)};
}

QString PlantRecords::keyTest(Order order) const
{
    return order == Order::OldestFirst
        ? QStringLiteral(" AND (time, line, generation, uid) > (?, ?, ?, ?)")
        : QStringLiteral(" AND (time, line, generation, uid) < (?, ?, ?, ?)");
}

PlantRecords::Order PlantRecords::reversed() const
{
    return m_order == Order::OldestFirst ? Order::NewestFirst : Order::OldestFirst;
}

BoundStatement PlantRecords::rows(const QString &test, const QVariantList &testValues,
                                  Order order, int size) const
{
    const QString text = QStringLiteral("SELECT %1 FROM plant_production").arg(PageColumns) + where()
        + test + orderBy(order) + Limit;
    return {text, whereValues() + testValues + QVariantList{size}};
}

// Only the page's own rows are sorted back.
BoundStatement PlantRecords::backwards(const QString &test, const QVariantList &testValues,
                                       int size) const
{
    BoundStatement page = rows(test, testValues, reversed(), size);
    page.text = QStringLiteral("SELECT * FROM (%1) AS page").arg(page.text) + orderBy(m_order);
    return page;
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
