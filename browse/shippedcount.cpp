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
    CountedRecords counted;
    const BoundStatement keysRead = m_records.shippedKeysStatement();
    QSqlQuery keys = db.fetchDetached(keysRead.text, keysRead.values);
    QSqlError error = keys.lastError();
    if (!error.isValid()) {
        counted.selection = m_records.selection().upToShipped(ShippedKeys::read(keys));
        const BoundStatement count = m_records.withSelection(counted.selection).countStatement();
        QSqlQuery rows = db.fetchDetached(count.text, count.values);
        error = rows.lastError();
        counted.count = rows.next() ? rows.value(0).toInt() : 0;
    }
    if (error.isValid())
        context.fail(db.describe(error));
    return counted;
}
