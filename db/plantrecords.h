#pragma once

#include "db/boundstatement.h"
#include "db/recordselection.h"

#include <QString>
#include <QStringList>

#include <optional>

class QSqlQuery;

// The statements that count and page the plant's production records of a
// selection (period, shift, model), or its log records (period, shift, class,
// message text), of one line or of all lines ("all lines"
// is the absence of a line, never a text). Pages follow the order of the
// plant's key, time then line, generation and uid, oldest or newest first,
// and continue after a page's last record or before its first without an
// offset, so a step costs the same at any depth; the last page is read from
// the result's end. Every value is bound.
class PlantRecords
{
public:
    // A record's place in that order.
    struct Key
    {
        QString time;
        QString line;
        int generation = 0;
        qint64 uid = 0;
    };

    enum class Order { OldestFirst, NewestFirst };

    // The highest key of `selection` is not kept to: a line's key says
    // nothing of another line's records. Its shipped keys are.
    PlantRecords(const RecordSelection &selection, const std::optional<QString> &line,
                 Order order = Order::OldestFirst);

    const RecordSelection &selection() const { return m_selection; }
    // The same line and order for `selection` (the one a count kept to).
    PlantRecords withSelection(const RecordSelection &selection) const;

    // The keys shipped now of the line's records, or of every line's: the
    // production's or the log's, as the selection's records are.
    BoundStatement shippedKeysStatement() const;
    // The count of the selection's records as they are now (whatever keys
    // it keeps to) beside the keys shipped at the same moment: a row a line,
    // its line, generation and highest uid, then the count; one row without
    // a line where none has been shipped.
    BoundStatement countWithShippedKeys() const;
    // The records shipped above `earlier`'s keys and at or below `now`'s
    // that pass the selection's tests besides its period, in one row: the
    // newest one's line and `column`, their number and the oldest one's time;
    // no row when there are none.
    BoundStatement shippedBetween(const ShippedKeys &earlier, const ShippedKeys &now,
                                  const QString &column) const;
    BoundStatement countStatement() const;
    // The first `size` records, and the `size` records after `key`.
    BoundStatement firstPage(int size) const;
    BoundStatement pageAfter(const Key &key, int size) const;
    // The `size` records before `key`, in the result's order.
    BoundStatement pageBefore(const Key &key, int size) const;
    // The result's last `size` records, in its order.
    BoundStatement lastRecords(int size) const;
    // The `size` records from `offset` on, for a page that is neither next
    // to the one shown nor at an end: the records before it are skipped in
    // the key's index, not read.
    BoundStatement pageAt(int offset, int size) const;
    // The `size` records after `key`, or the first `size` where there is
    // none, with `columns` (a list of the table's columns, which must hold
    // the key's) selected: a reader that walks the whole result.
    BoundStatement chunkAfter(const QString &columns, const std::optional<Key> &key,
                              int size) const;
    // The records that come before the moment `time` in the result's order:
    // those stamped earlier (oldest first) or later (newest first).
    BoundStatement countAhead(const QString &time) const;
    // The picture of one record.
    static BoundStatement pictureOf(const Key &key);
    // The key of the row `query` stands on, read with one of the pages.
    static Key keyOf(const QSqlQuery &query);

    // The lines the plant holds records of, by name.
    static QString linesStatement();

private:
    bool isLog() const;
    QString table() const;
    QString where() const;
    QVariantList whereValues() const;
    // The line's, model's, class's, text's and keys' tests and their values.
    QStringList narrowingTests() const;
    QVariantList narrowingValues() const;
    // The rows past a key's test, in `order`, at most `size` of them.
    BoundStatement rows(const QString &test, const QVariantList &testValues, Order order,
                        int size) const;
    BoundStatement select(const QString &columns, const QString &test,
                          const QVariantList &testValues, Order order, int size) const;
    // The same read walking the result backwards, then put back in its order.
    BoundStatement backwards(const QString &test, const QVariantList &testValues, int size) const;
    QString keyTest(Order order) const;
    Order reversed() const;

    RecordSelection m_selection;
    std::optional<QString> m_line;
    Order m_order = Order::OldestFirst;
};
