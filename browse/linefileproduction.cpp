/*
 * Adapts one line's own file to production queries: the whole query becomes the counting work, its
 * selection and order become the pages, and a row's key finds its picture.
 */
#include "browse/linefileproduction.h"

#include "browse/checkdata.h"
#include "browse/resultpages.h"

ProductionSource::Work LineFileProduction::query(const ProductionQuery &query) const
{
    return CheckData(query);
}

std::unique_ptr<RecordPages> LineFileProduction::pages(const ProductionQuery &query) const
{
    return std::make_unique<ResultPages>(query.selection, query.order);
}

BoundStatement LineFileProduction::pictureOf(const ProductionRows::Row &row) const
{
    return {QStringLiteral("select pic from wftable where uid = ?"), {row.uid}};
}
