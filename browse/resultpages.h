#pragma once

#include "browse/recordpages.h"
#include "db/boundstatement.h"
#include "db/recordkey.h"
#include "db/recordselection.h"
#include "db/slicetable.h"

#include <optional>

class ProductionRows;

// The statements that read the pages of one production or log result, in the order
// of the time index (by time, then by record key), oldest or newest first,
// each with its values bound.
//
// No page is read by skipping an offset of whole rows. A step to the page
// right after or right before the page shown continues from that page's
// first or last record, so it costs the same on page 1 and on page 20,000;
// the last page is read backwards from the result's end; any other page
// starts at the key found at its position by walking the keys of the time
// index from the nearer end of the result, or, where the count kept its
// slices, from the nearer end of the one slice holding the position. All of
// them read the same rows while the records stay as they are. The same pages
// can be read as walks (walk()), which a reader cuts in slices of time; a
// walk passes the rows in front of its page one slice at a time, counting
// them.
class ResultPages : public RecordPages
{
public:
    enum class Order { OldestFirst, NewestFirst };

    ResultPages() = default;
    // The result of the production records `selection` selects, in `order`.
    explicit ResultPages(const RecordSelection &selection, Order order = Order::OldestFirst);

    // Whether a result is shown at all.
    bool hasResult() const { return m_selection.has_value(); }
    // The selection of the result; only while hasResult().
    const RecordSelection &selection() const { return *m_selection; }
    Order order() const { return m_order; }

    // The result's count: `counted`, the selection its count kept to, holds
    // `count` records, in the time slices `slices` if the count kept them
    // (a table of another total is not the count's and is not used). Pages
    // found by their position keep to it, so that they agree with the count
    // while the station writes.
    void setCounted(const RecordSelection &counted, int count, const SliceTable &slices) override;
    // The same for a count that kept no slices.
    void setCounted(const RecordSelection &counted, int count) { setCounted(counted, count, {}); }
    const RecordSelection &counted() const { return *m_counted; }
    const SliceTable &slices() const override { return m_slices; }

    // The statement for the `size` rows from `offset` on.
    BoundStatement pageStatement(int offset, int size) const override;
    // A page read walking the time index from an edge outside it, toward
    // older records or toward newer ones, in slices of time a reader
    // chooses: the rows of `records` past `edge`, of which the first `skip`
    // are passed and the next `take` are the page.
    struct Walk
    {
        RecordSelection records;
        RecordKey edge;
        bool down = true;
        int skip = 0;
        int take = 0;
    };
    // The walk that reads the `size` rows from `offset` on, the same rows
    // pageStatement() reads: page 1 and the page after the one shown walk
    // on from their edge, the page before it walks back from its first row,
    // the last page and the pages nearer the result's far end walk from
    // that end, any other page from the near end.
    Walk walk(int offset, int size) const;
    // Whether the rows of `walk` come in the reverse of the result's order.
    bool readsBackwards(const Walk &walk) const { return walk.down != newestFirst(); }
    // The period's bound `walk` heads for.
    static QString farBoundOf(const Walk &walk);
    // The rows of `walk` past `key`, none beyond `bound`, the first `skip`
    // of them passed, at most `size`; and how many there are in all.
    static BoundStatement walkRows(const Walk &walk, const RecordKey &key,
                                   const QString &bound, int skip, int size);
    static BoundStatement walkCount(const Walk &walk, const RecordKey &key,
                                    const QString &bound);

    // The page from `offset` on is shown, holding `rows`.
    void pageShown(int offset, const ProductionRows &rows) override;
    // The same for a page of `rows` rows from the record `first` to `last`.
    void pageShown(int offset, int rows, const RecordKey &first, const RecordKey &last);
    // The result now selects `selection`, the same records over a period
    // that ends later, and holds `count` of them: the steps from the page
    // shown still continue from its edge rows.
    void extend(const RecordSelection &selection, int count);

private:
    // Where a position is counted from.
    enum class From { Start, End };
    // How the page from an offset is reached: page 1, the page right after
    // or right before the one shown, the last page, or a page found by its
    // position from the result's far end or from its near end.
    enum class Step { First, After, Before, Last, FromFarEnd, FromNearEnd };

    Step stepTo(int offset, int size) const;

    BoundStatement seek(const RecordSelection &records, From from, int position, int size) const;
    // The page from `offset` on found in the count's slice holding it; none
    // without slices of the count.
    std::optional<BoundStatement> seekInSlice(int offset, int size) const;
    // The `size` rows of `records` from the key at `position` of the rows
    // `keys` tests, in `keyOrder`, on in the result's order.
    BoundStatement rowsFromKey(const RecordSelection &records, const BoundStatement &keys,
                               const QString &keyOrder, qint64 position, int size) const;
    BoundStatement lastRows(int rows) const;
    BoundStatement after(int size) const;
    BoundStatement before(int size) const;
    // The rows following `key` in the order `newestFirst` says, with
    // `bound` (the period's far bound, or one nearer) beside the key's test.
    BoundStatement following(const RecordKey &key, bool newestFirst, const QString &bound,
                             int size) const;
    // The test and values of the rows of `records` following `key` that way,
    // up to `bound`.
    static BoundStatement followingTest(const RecordSelection &records, const RecordKey &key,
                                        bool newestFirst, const QString &bound);
    // The key at the end of `records` that a walk toward older records
    // starts from, or the one toward newer records.
    static RecordKey endEdge(const RecordSelection &records, bool down);
    QString farBound(bool newestFirst) const;
    static QString rowsSql(const RecordSelection &records, const QString &where,
                           const QString &order);
    static QString inOrder(bool newestFirst);
    bool newestFirst() const { return m_order == Order::NewestFirst; }
    QString display() const;
    QString reversed() const;
    static QString besidesBounds(const RecordSelection &records);

    std::optional<RecordSelection> m_selection;
    std::optional<RecordSelection> m_counted;
    Order m_order = Order::OldestFirst;
    int m_count = 0;
    SliceTable m_slices;
    int m_shownOffset = 0;
    int m_shownRows = 0;
    RecordKey m_first;
    RecordKey m_last;
};
