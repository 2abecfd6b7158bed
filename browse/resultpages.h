#pragma once

#include "db/boundstatement.h"
#include "db/recordkey.h"
#include "db/recordselection.h"

#include <optional>

class ProductionRows;

// The statements that read the pages of one production result, in the order
// of the time index: by time, then by record key, each with its values bound.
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
    // The result of the production records `selection` selects.
    explicit ResultPages(const RecordSelection &selection);

    // Whether a result is shown at all.
    bool hasResult() const { return m_selection.has_value(); }
    // The selection of the result; only while hasResult().
    const RecordSelection &selection() const { return *m_selection; }

    // The statement for the `size` rows from `offset` on.
    BoundStatement pageStatement(int offset, int size) const;
    // The page from `offset` on is shown, holding `rows`.
    void pageShown(int offset, const ProductionRows &rows);

private:
    BoundStatement numbered(int offset, int size) const;
    BoundStatement after(int size) const;
    BoundStatement before(int size) const;
    QString rowsSql(const QString &where, const QString &order) const;
    QString besidesBounds() const;

    std::optional<RecordSelection> m_selection;
    int m_shownOffset = 0;
    int m_shownRows = 0;
    RecordKey m_first;
    RecordKey m_last;
};
