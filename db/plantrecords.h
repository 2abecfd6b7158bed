#pragma once

#include "db/boundstatement.h"
#include "db/recordselection.h"

#include <QString>

#include <optional>

class QSqlQuery;

// The statements that count and page the plant's production records of a
// selection (period, shift, model), of one line or of all lines ("all lines"
// is the absence of a line, never a text). Pages follow the order of the
// plant's key, time then line, generation and uid, and continue after a
// page's last record without an offset, so a step costs the same at any
// depth. Every value is bound.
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

    // `selection` is kept without its highest key: a line's key says nothing
    // of another line's records.
    PlantRecords(const RecordSelection &selection, const std::optional<QString> &line);

    BoundStatement countStatement() const;
    // The first `size` records, and the `size` records after `key`.
    BoundStatement firstPage(int size) const;
    BoundStatement pageAfter(const Key &key, int size) const;
    // The key of the row `query` stands on, read with one of the pages.
    static Key keyOf(const QSqlQuery &query);

    // The lines the plant holds records of, by name.
    static QString linesStatement();

private:
    QString where() const;
    QVariantList whereValues() const;
    BoundStatement page(const QString &after, const QVariantList &afterValues, int size) const;

    RecordSelection m_selection;
    std::optional<QString> m_line;
};
