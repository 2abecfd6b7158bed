#pragma once

#include "db/boundstatement.h"
#include "db/recordselection.h"

#include <QString>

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
    // nothing of another line's records.
    PlantRecords(const RecordSelection &selection, const std::optional<QString> &line,
                 Order order = Order::OldestFirst);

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
    // The rows past a key's test, in `order`, at most `size` of them.
    BoundStatement rows(const QString &test, const QVariantList &testValues, Order order,
                        int size) const;
    // The same read walking the result backwards, then put back in its order.
    BoundStatement backwards(const QString &test, const QVariantList &testValues, int size) const;
    QString keyTest(Order order) const;
    Order reversed() const;

    RecordSelection m_selection;
    std::optional<QString> m_line;
    Order m_order = Order::OldestFirst;
};
