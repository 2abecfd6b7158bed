/*
 * Adapts log rows to PlantPages, which chooses the statement for each page. After a page is shown,
 * pageShown passes on the keys of its first and last rows, from which a neighbouring page can
 * continue.
 */
#include "browse/plantlogpages.h"

#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

PlantRecords::Key keyOf(const LogRows::Row &row)
{
    return {row.time, row.line, row.generation, row.uid};
}

} // namespace

PlantLogPages::PlantLogPages(const PlantRecords &records)
    : m_pages(records)
{
}

void PlantLogPages::setCounted(const RecordSelection &counted, int count)
{
    m_pages.setCounted(counted, count, {});
}

LogPages::Read PlantLogPages::read(int offset, int size) const
{
    // Built now and not when the job runs, so a later setCounted or pageShown does not alter what
    // this read fetches.
    const BoundStatement page = m_pages.pageStatement(offset, size);
    return [page](JobContext &context) {
        RecordDatabase &db = *context.database();
        QSqlQuery rows = db.fetchDetached(page.text, page.values);
        LogRows read;
        if (rows.lastError().isValid())
            context.fail(db.describe(rows.lastError()));
        else
            read.append(rows);
        return read;
    };
}

void PlantLogPages::pageShown(int offset, const LogRows &rows)
{
    if (rows.rows.isEmpty())
        m_pages.pageShown(offset, 0, {}, {});
    else
        m_pages.pageShown(offset, rows.rows.size(), keyOf(rows.rows.first()),
                          keyOf(rows.rows.last()));
}
