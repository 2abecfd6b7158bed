#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// The keys the plant had shipped at one moment, of its production or of its
// log records: for each line, the generation of the line's file then shipped
// and the highest `uid` shipped of it.
//
// The shipper commits a chunk's rows in the same transaction as the line's
// keys, and writes only into a line's newest generation, whose older ones are
// complete. So the records at or below these keys are exactly the records the
// plant held when they were read, whatever the shipper adds later: a result
// kept to them shows the same records page after page, and the records above
// an earlier moment's keys are those shipped since.
class ShippedKeys
{
public:
    struct Key
    {
        int generation = 0;
        qint64 uid = 0;

        bool operator==(const Key &other) const
        {
            return generation == other.generation && uid == other.uid;
        }
        bool operator!=(const Key &other) const { return !(*this == other); }
    };

    // Reads the rows of `rows`: a line, its generation and its highest uid.
    static ShippedKeys read(QSqlQuery &rows);
    // Adds the key of the row `rows` stands on, in its first three columns
    // as read(); a row without a line holds none.
    void addRowOf(const QSqlQuery &rows);

    // The test of a statement's "where", with positional placeholders bound
    // with boundValues(), for the records at or below the keys; no record
    // passes it while no line has been shipped.
    QString condition() const;
    QVariantList boundValues() const;
    // The same for the records above `earlier`'s keys and at or below these:
    // those shipped between the two moments.
    QString conditionAbove(const ShippedKeys &earlier) const;
    QVariantList valuesAbove(const ShippedKeys &earlier) const;

    bool operator==(const ShippedKeys &other) const { return m_keys == other.m_keys; }
    bool operator!=(const ShippedKeys &other) const { return !(*this == other); }

private:
    // The lines whose keys differ from `earlier`'s.
    QStringList linesAbove(const ShippedKeys &earlier) const;

    QMap<QString, Key> m_keys;
};

Q_DECLARE_METATYPE(ShippedKeys)
