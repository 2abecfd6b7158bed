/*
 * Runs one count statement inside a job and gathers the shipped keys from its rows, which then
 * narrow the selection returned with the count.
 */
#include "browse/shippedcount.h"

#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

ShippedCount::ShippedCount(const PlantRecords &records)
    : m_records(records)
{
}

CountedRecords ShippedCount::operator()(JobContext &context) const
{
    RecordDatabase &db = *context.database();
    const BoundStatement count = m_records.countWithShippedKeys();
    QSqlQuery rows = db.fetchDetached(count.text, count.values);
    CountedRecords counted;
    if (rows.lastError().isValid()) {
        context.fail(db.describe(rows.lastError()));
        return counted;
    }
    ShippedKeys keys;
    while (rows.next()) {
        keys.addRowOf(rows);
        // Overwritten by each row, so the last row's value stands; without rows the default
        // remains.
        counted.count = rows.value(3).toInt();
    }
    counted.selection = m_records.selection().upToShipped(keys);
    return counted;
}
