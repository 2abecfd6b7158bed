/*
 * Detects new records by comparing keys. Each look reads the current keys and returns them as the
 * mark, which the next look is given to compare with. Only when they differ, an earlier mark
 * exists and a notice is wanted does a second query read the notice. A failed query is reported
 * through the job context.
 */
#include "browse/plantlive.h"

#include "browse/shippedcount.h"
#include "db/plantrecords.h"
#include "db/recorddatabase.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

LiveSource::LookWork PlantLive::look(const Followed &followed, const QVariant &mark) const
{
    // The work holds copies and calls a static method, so it needs neither the caller's arguments
    // nor this object when it runs.
    return [followed, mark](JobContext &context) { return read(context, followed, mark); };
}

LiveSource::Count PlantLive::count(const RecordSelection &selection,
                                   const std::optional<QString> &line) const
{
    return ShippedCount(PlantRecords(selection, line));
}

LiveSource::Look PlantLive::read(JobContext &context, const Followed &followed,
                                 const QVariant &mark)
{
    RecordDatabase &db = *context.database();
    Look look;
    const BoundStatement keysRead =
        PlantRecords(followed.result, followed.line).shippedKeysStatement();
    QSqlQuery rows = db.fetchDetached(keysRead.text, keysRead.values);
    if (rows.lastError().isValid()) {
        context.fail(db.describe(rows.lastError()));
        return look;
    }
    const ShippedKeys keys = ShippedKeys::read(rows);
    look.mark = QVariant::fromValue(keys);
    // Without an earlier mark there is nothing to compare with: the look counts as added but gets
    // no notice.
    look.added = !mark.isValid() || keys != mark.value<ShippedKeys>();
    if (look.added && mark.isValid() && followed.notice)
        readNotice(context, followed, mark.value<ShippedKeys>(), keys, look);
    return look;
}

// Over several lines the text tells which line the newest of them is of.
void PlantLive::readNotice(JobContext &context, const Followed &followed,
                           const ShippedKeys &earlier, const ShippedKeys &now, Look &look)
{
    RecordDatabase &db = *context.database();
    const BoundStatement shipped = PlantRecords(*followed.notice, followed.line)
                                       .shippedBetween(earlier, now, followed.noticeColumn);
    QSqlQuery rows = db.fetchDetached(shipped.text, shipped.values);
    if (rows.lastError().isValid()) {
        context.fail(db.describe(rows.lastError()));
    } else if (rows.next()) {
        // Columns are taken by position, so this order must match what shippedBetween selects.
        look.notice = tr("产线:%1 %2").arg(rows.value(0).toString(), rows.value(1).toString());
        look.noticed = rows.value(2).toInt();
        look.firstTime = rows.value(3).toString();
    }
}
