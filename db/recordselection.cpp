/*
 * Keeps a selection as a value and turns it into SQL text with positional placeholders. The
 * factories fix the table and the period; the with and upTo methods change a copy and leave the
 * original as it was. Each method that builds a test has a partner that lists its values, and the
 * two must stay in step. Shipped keys are carried and compared, but no SQL built here tests them.
 */
#include "db/recordselection.h"

#include <QStringList>

RecordSelection RecordSelection::production(const Period &period,
                                            const std::optional<QString> &model)
{
    RecordSelection selection;
    selection.m_records = Records::Production;
    selection.m_period = period;
    selection.m_model = model;
    return selection;
}

RecordSelection RecordSelection::log(const Period &period, const std::optional<int> &logClass)
{
    RecordSelection selection;
    selection.m_records = Records::Log;
    selection.m_period = period;
    selection.m_logClass = logClass;
    return selection;
}

QString RecordSelection::table() const
{
    return m_records == Records::Production ? QStringLiteral("wftable")
                                            : QStringLiteral("warningtable");
}

RecordSelection RecordSelection::withPeriod(const Period &period) const
{
    RecordSelection selection = *this;
    selection.m_period = period;
    return selection;
}

// A later call replaces the earlier bound even when it is higher: 100 and then 200 gives uid <=
// 200.
RecordSelection RecordSelection::upToKey(qint64 key) const
{
    RecordSelection selection = *this;
    selection.m_highestKey = key;
    return selection;
}

RecordSelection RecordSelection::upToShipped(const ShippedKeys &keys) const
{
    RecordSelection selection = *this;
    selection.m_shippedKeys = keys;
    return selection;
}

RecordSelection RecordSelection::withoutShippedKeys() const
{
    RecordSelection selection = *this;
    selection.m_shippedKeys.reset();
    return selection;
}

RecordSelection RecordSelection::withMessagePart(const QString &part) const
{
    RecordSelection selection = *this;
    selection.m_messagePart = part;
    return selection;
}

QString RecordSelection::condition() const
{
    return (QStringList{m_period.condition()} + narrowingTests()).join(QStringLiteral(" and "));
}

// The period's values come first because condition() puts its test first.
QVariantList RecordSelection::boundValues() const
{
    return m_period.boundValues() + narrowingValues();
}

// A whole day with only a model chosen gives "model = ?"; with nothing chosen the text is empty,
// and the caller must then add no " and ".
QString RecordSelection::conditionBesidesBounds() const
{
    QStringList tests;
    if (!m_period.hours().isWholeDay())
        tests << m_period.hours().condition();
    return (tests + narrowingTests()).join(QStringLiteral(" and "));
}

// The hours must have no values for a whole day, as conditionBesidesBounds() then writes no
// placeholder for them.
QVariantList RecordSelection::valuesBesidesBounds() const
{
    return m_period.hours().boundValues() + narrowingValues();
}

// A new test needs its value at the same place in narrowingValues(). Model and key together give
// "model = ?", "uid <= ?" and the values in that order.
QStringList RecordSelection::narrowingTests() const
{
    QStringList tests;
    if (m_model)
        tests << QStringLiteral("model = ?");
    if (m_logClass)
        tests << QStringLiteral("class = ?");
    if (m_highestKey)
        tests << QStringLiteral("uid <= ?");
    // instr() takes the text as it is, where LIKE would read % and _ as wildcards.
    if (m_messagePart)
        tests << QStringLiteral("instr(message, ?) > 0");
    return tests;
}

QVariantList RecordSelection::narrowingValues() const
{
    QVariantList values;
    if (m_model)
        values << *m_model;
    if (m_logClass)
        values << *m_logClass;
    if (m_highestKey)
        values << *m_highestKey;
    if (m_messagePart)
        values << *m_messagePart;
    return values;
}

// Two selections with the same SQL still differ when their shipped keys do.
bool RecordSelection::operator==(const RecordSelection &other) const
{
    return m_records == other.m_records && m_period == other.m_period && m_model == other.m_model
        && m_logClass == other.m_logClass && m_highestKey == other.m_highestKey
        && m_messagePart == other.m_messagePart && m_shippedKeys == other.m_shippedKeys;
}
