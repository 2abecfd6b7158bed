#pragma once

#include "db/boundstatement.h"
#include "db/slicetable.h"

class ProductionRows;
class RecordSelection;

// The pages of one production result as the page steps through them: the
// statement of each page, chosen from where the page shown stands.
class RecordPages
{
public:
    virtual ~RecordPages() = default;

    // The result's count: `counted`, the selection its count kept to, holds
    // `count` records, in the time slices `slices` where the count kept them
    // and the pages can use them.
    virtual void setCounted(const RecordSelection &counted, int count,
                            const SliceTable &slices) = 0;
    // The count's slices the pages use; empty when they use none.
    virtual const SliceTable &slices() const = 0;
    // The statement for the `size` rows from `offset` on.
    virtual BoundStatement pageStatement(int offset, int size) const = 0;
    // The page from `offset` on is shown, holding `rows`.
    virtual void pageShown(int offset, const ProductionRows &rows) = 0;
};
