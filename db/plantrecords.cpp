#include "db/plantrecords.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// The station's columns as the production and log pages read them, and the
// key's; a log row's time is also its key's stored time, as a line's file
// reads it.
const QString ProductionColumns = QStringLiteral(
    "line, generation, uid, channel, correlate, detecttime, diameter, hight, model, pic, time");
const QString LogColumns =
    QStringLiteral("line, generation, uid, class, message, time, time AS storedtime");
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
    : m_selection(selection)
    , m_line(line)
    , m_order(order)
{
}

PlantRecords PlantRecords::withSelection(const RecordSelection &selection) const
{
    return PlantRecords(selection, m_line, m_order);
}

bool PlantRecords::isLog() const
{
    return m_selection.records() == RecordSelection::Records::Log;
}

QString PlantRecords::table() const
{
    return isLog() ? QStringLiteral("plant_logs") : QStringLiteral("plant_production");
}

QString PlantRecords::where() const
{
    return QStringLiteral(" WHERE ")
        + (QStringList{m_selection.period().condition()} + narrowingTests())
              .join(QStringLiteral(" AND "));
}

QVariantList PlantRecords::whereValues() const
{
    return m_selection.period().boundValues() + narrowingValues();
}

QStringList PlantRecords::narrowingTests() const
{
    QStringList tests;
    if (m_line)
        tests << QStringLiteral("line = ?");
    if (m_selection.model())
        tests << QStringLiteral("model = ?");
    if (m_selection.logClass())
        tests << QStringLiteral("class = ?");
    // strpos() takes the text as it is, where LIKE would read % and _ as wildcards.
    if (m_selection.messagePart())
        tests << QStringLiteral("strpos(message, ?) > 0");
    if (m_selection.shippedKeys())
        tests << m_selection.shippedKeys()->condition();
    return tests;
}

// The plant keeps a log record's class as the text of its number.
QVariantList PlantRecords::narrowingValues() const
{
    QVariantList values;
    if (m_line)
        values << *m_line;
    if (m_selection.model())
        values << *m_selection.model();
    if (m_selection.logClass())
        values << QString::number(*m_selection.logClass());
    if (m_selection.messagePart())
        values << *m_selection.messagePart();
    if (m_selection.shippedKeys())
        values << m_selection.shippedKeys()->boundValues();
    return values;
}

// A line's newest generation is the one its shipper writes into.
BoundStatement PlantRecords::shippedKeysStatement() const
{
    const QString uid = isLog() ? QStringLiteral("shipped_log_uid") : QStringLiteral("shipped_uid");
    const QString ofLine = m_line ? QStringLiteral(" WHERE line = ?") : QString();
    return {QStringLiteral("SELECT DISTINCT ON (line) line, generation, %1 FROM plant_lines%2 "
                           "ORDER BY line, generation DESC")
                .arg(uid, ofLine),
            m_line ? QVariantList{*m_line} : QVariantList()};
}

// The window's count and least are taken over every row the test passes,
// before the limit keeps the newest.
BoundStatement PlantRecords::shippedBetween(const ShippedKeys &earlier, const ShippedKeys &now,
                                            const QString &column) const
{
    const QStringList tests = QStringList{now.conditionAbove(earlier)} + narrowingTests();
    return {QStringLiteral("SELECT line, %1, count(*) OVER (), min(time) OVER () FROM %2 WHERE %3")
                    .arg(column, table(), tests.join(QStringLiteral(" AND ")))
                + Descending + QStringLiteral(" LIMIT 1"),
            now.valuesAbove(earlier) + narrowingValues()};
}

// One statement reads both in one snapshot of the plant. The shipper
// commits a chunk's rows with its line's keys, and a line's generation before
// its rows, so the records counted are exactly those at or below the keys:
// the count needs no test of them, and reads the time index alone.
BoundStatement PlantRecords::countWithShippedKeys() const
{
    const BoundStatement count = withSelection(m_selection.withoutShippedKeys()).countStatement();
    const BoundStatement keys = shippedKeysStatement();
    return {QStringLiteral("SELECT shipped.*, counted.records FROM (%1) AS counted(records) "
                           "LEFT JOIN (%2) AS shipped ON true")
                .arg(count.text, keys.text),
            count.values + keys.values};
}

BoundStatement PlantRecords::countStatement() const
{
    return {QStringLiteral("SELECT count(*) FROM ") + table() + where(), whereValues()};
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

// The key at the offset is found from the key's columns alone, which the
// key-order index holds, so the records skipped are not read from the table;
// the page then continues from that key.
BoundStatement PlantRecords::pageAt(int offset, int size) const
{
    const QString keyAtOffset = QStringLiteral("SELECT time, line, generation, uid FROM ") + table()
        + where() + orderBy(m_order) + QStringLiteral(" OFFSET ? LIMIT 1");
    const QString test = m_order == Order::OldestFirst
        ? QStringLiteral(" AND (time, line, generation, uid) >= (%1)")
        : QStringLiteral(" AND (time, line, generation, uid) <= (%1)");
    return rows(test.arg(keyAtOffset), whereValues() << offset, m_order, size);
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
    return select(isLog() ? LogColumns : ProductionColumns, test, testValues, order, size);
}

BoundStatement PlantRecords::select(const QString &columns, const QString &test,
                                    const QVariantList &testValues, Order order, int size) const
{
    const QString text =
        QStringLiteral("SELECT %1 FROM %2").arg(columns, table()) + where() + test + orderBy(order)
        + Limit;
    return {text, whereValues() + testValues + QVariantList{size}};
}

BoundStatement PlantRecords::chunkAfter(const QString &columns, const std::optional<Key> &key,
                                        int size) const
{
    return key ? select(columns, keyTest(m_order), valuesOf(*key), m_order, size)
               : select(columns, QString(), {}, m_order, size);
}

BoundStatement PlantRecords::countAhead(const QString &time) const
{
    const QString test = m_order == Order::OldestFirst ? QStringLiteral(" AND time < ?")
                                                       : QStringLiteral(" AND time > ?");
    return {QStringLiteral("SELECT count(*) FROM ") + table() + where() + test,
            whereValues() << time};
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
