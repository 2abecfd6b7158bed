#pragma once

#include "db/recordkey.h"

#include <QString>
#include <QVariantMap>

class ProductionRows;

// The statements that read the pages of one production result, in the order
// of the time index: by time, then by record key.
//
// A step to the page right after or right before the page shown continues
// from that page's first or last record instead of skipping an offset, so
// it costs the same on page 1 and on page 20,000. Any other page (the first
// one, one after the page size changed) is read by its offset. Both read the
// same rows while the records stay as they are.
class ResultPages
{
public:
    ResultPages() = default;
    // The result that a production query-condition map (Type 1 or 2) selects.
    explicit ResultPages(const QVariantMap &condition);

    QVariantMap condition() const { return m_condition; }

    // The statement for the `size` rows from `offset` on.
    QString pageSql(int offset, int size) const;
    // The page from `offset` on is shown, holding `rows`.
    void pageShown(int offset, const ProductionRows &rows);

private:
    QString numberedSql(int offset, int size) const;
    QString afterSql(int size) const;
    QString beforeSql(int size) const;
    QString rowsSql(const QString &where, const QString &order) const;

    QVariantMap m_condition;
    int m_shownOffset = 0;
    int m_shownRows = 0;
    RecordKey m_first;
    RecordKey m_last;
};
