/*
 * Turns the keys of the lines into SQL tests with positional placeholders and into the values
 * bound to them. A test repeats one clause per line and the values are listed by walking the same
 * map, so the two fit only when both are taken from the same keys, unchanged in between.
 */
#include "db/shippedkeys.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Generations count from 1, so a line not shipped yet holds nothing below this.
const ShippedKeys::Key NothingShipped{0, 0};
// A row comparison takes the generations before the key's whole.
const QString UpTo = QStringLiteral("(line = ? AND (generation, uid) <= (?, ?))");
const QString Between =
    QStringLiteral("(line = ? AND (generation, uid) > (?, ?) AND (generation, uid) <= (?, ?))");
const QString NoRecord = QStringLiteral("false");

// `test` for each of `count` lines, any of which a record passes.
QString anyOf(const QString &test, int count)
{
    // Joining no tests would leave "()", which is not valid SQL; this text has no placeholder, as
    // the list of values is then empty too.
    if (count == 0)
        return NoRecord;
    QStringList tests;
    for (int line = 0; line < count; ++line)
        tests << test;
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

ShippedKeys ShippedKeys::read(QSqlQuery &rows)
{
    ShippedKeys keys;
    while (rows.next())
        keys.addRowOf(rows);
    return keys;
}

void ShippedKeys::addRowOf(const QSqlQuery &rows)
{
    // A line met twice keeps the key of its later row, as insert() replaces.
    if (!rows.value(0).isNull())
        m_keys.insert(rows.value(0).toString(), {rows.value(1).toInt(), rows.value(2).toLongLong()});
}

QString ShippedKeys::condition() const
{
    return anyOf(UpTo, m_keys.size());
}

QVariantList ShippedKeys::boundValues() const
{
    QVariantList values;
    for (auto key = m_keys.cbegin(); key != m_keys.cend(); ++key)
        values << key.key() << key->generation << key->uid;
    return values;
}

QString ShippedKeys::conditionAbove(const ShippedKeys &earlier) const
{
    return anyOf(Between, linesAbove(earlier).size());
}

QVariantList ShippedKeys::valuesAbove(const ShippedKeys &earlier) const
{
    QVariantList values;
    for (const QString &line : linesAbove(earlier)) {
        // With A at (2, 50) earlier and now A at (2, 80) and B at (1, 10), this binds A, 2, 50, 2,
        // 80, then B, 0, 0, 1, 10: a new line counts from its start.
        const Key from = earlier.m_keys.value(line, NothingShipped);
        const Key to = m_keys.value(line);
        values << line << from.generation << from.uid << to.generation << to.uid;
    }
    return values;
}

QStringList ShippedKeys::linesAbove(const ShippedKeys &earlier) const
{
    QStringList lines;
    for (auto key = m_keys.cbegin(); key != m_keys.cend(); ++key) {
        if (earlier.m_keys.value(key.key(), NothingShipped) != *key)
            lines << key.key();
    }
    return lines;
}
