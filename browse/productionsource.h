#pragma once

#include "browse/productionanswer.h"
#include "browse/productionquery.h"
#include "browse/productionrows.h"
#include "browse/recordpages.h"

#include <functional>
#include <memory>

class JobContext;
class RecordDatabase;

// Where the production page reads its records: a line's own file or the
// plant's database over every line. The page asks its source for the work
// of a query, the pages of a result and a record's picture, whatever
// database it was given.
class ProductionSource
{
public:
    using Work = std::function<ProductionAnswer(JobContext &context)>;

    virtual ~ProductionSource() = default;

    // The source of the records in `db`.
    static std::unique_ptr<ProductionSource> of(const RecordDatabase &db);

    // The work of `query` as a job: counts its records and reads its first page.
    virtual Work query(const ProductionQuery &query) const = 0;
    // The pages of the result of `query`.
    virtual std::unique_ptr<RecordPages> pages(const ProductionQuery &query) const = 0;
    // The statement that reads `row`'s picture.
    virtual BoundStatement pictureOf(const ProductionRows::Row &row) const = 0;
    // Whether the records come from several lines, which the page lets the
    // operator choose from.
    virtual bool hasLines() const = 0;
};
