#pragma once

#include "db/period.h"
#include "db/shippedkeys.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// What a query selects: the production or the log records of a period,
// narrowed to one model or one log class, and, once a result is shown, to
// the records that result saw (keys up to the highest it read; over the
// plant, the keys each line had shipped), so that its paging and its export
// keep to it while the station writes and the shipper ships.
//
// "All models" and "all kinds" are the absence of a model or class, never a
// text, so a model of any name can be chosen.
class RecordSelection
{
public:
    enum class Records { Production, Log };

    static RecordSelection production(const Period &period,
                                      const std::optional<QString> &model = std::nullopt);
    static RecordSelection log(const Period &period,
                               const std::optional<int> &logClass = std::nullopt);

    Records records() const { return m_records; }
    // The table the records are stored in.
    QString table() const;
    const Period &period() const { return m_period; }
    const std::optional<QString> &model() const { return m_model; }
    const std::optional<int> &logClass() const { return m_logClass; }
    const std::optional<qint64> &highestKey() const { return m_highestKey; }
    const std::optional<QString> &messagePart() const { return m_messagePart; }
    const std::optional<ShippedKeys> &shippedKeys() const { return m_shippedKeys; }

    // The same selection with its period replaced (a live page whose end
    // follows the clock).
    RecordSelection withPeriod(const Period &period) const;
    // The same selection kept to the records whose key is not above `key`.
    RecordSelection upToKey(qint64 key) const;
    // The same selection of the plant's records kept to those at or below
    // `keys`; the plant's statements test it, a line file's have no use for it.
    RecordSelection upToShipped(const ShippedKeys &keys) const;
    // The same selection of the plant's records as they are now.
    RecordSelection withoutShippedKeys() const;
    // The same log selection kept to the records whose message holds
    // `part`, character for character (no wildcards).
    RecordSelection withMessagePart(const QString &part) const;

    // The test of a statement's "where", without the word, with positional
    // placeholders bound with boundValues() in their order.
    QString condition() const;
    QVariantList boundValues() const;
    // The tests besides the period's start and end (its shift's hours, the
    // model, class and key), joined by " and ", without a leading one; empty
    // when there are none. A reader that cuts the period in slices puts its
    // own bounds beside them.
    QString conditionBesidesBounds() const;
    QVariantList valuesBesidesBounds() const;

    bool operator==(const RecordSelection &other) const;
    bool operator!=(const RecordSelection &other) const { return !(*this == other); }

private:
    // The model, class, key and message tests and their values.
    QStringList narrowingTests() const;
    QVariantList narrowingValues() const;

    Records m_records = Records::Production;
    Period m_period;
    std::optional<QString> m_model;
    std::optional<int> m_logClass;
    std::optional<qint64> m_highestKey;
    std::optional<QString> m_messagePart;
    std::optional<ShippedKeys> m_shippedKeys;
};

Q_DECLARE_METATYPE(RecordSelection)
