/*
 * Finds how many records precede a moment, after clamping the moment to the counted period. A job
 * with a line file counts there, over the shortened period or within one slice; other jobs ask the
 * plant's database. Line-file counts run from the oldest record, so newest first subtracts them
 * from the known total, while the plant's statement already follows the wanted order.
 */
#include "browse/timeposition.h"

#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/plantrecords.h"
#include "db/readfailure.h"
#include "db/timetext.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

TimePosition::TimePosition(const RecordSelection &counted, const std::optional<QString> &line,
                           ResultPages::Order order, int count, const QDateTime &moment,
                           const SliceTable &slices)
    : m_counted(counted)
    , m_line(line)
    , m_order(order)
    , m_nCount(count)
    , m_moment(moment)
    , m_slices(slices.total() == count ? slices : SliceTable())
{
}

int TimePosition::operator()(JobContext &context) const
{
    const Period &period = m_counted.period();
    // A moment before the start becomes the start, so countInPeriod does not build a period that
    // ends before it begins.
    const QDateTime moment = qBound(period.start(), m_moment, period.end());
    if (DataBaseSql *file = context.lineFile())
        return inLineFile(context, *file, moment);
    return inPlant(context, *context.database(), moment);
}

int TimePosition::inLineFile(JobContext &context, DataBaseSql &db, const QDateTime &moment) const
{
    const bool oldestFirst = m_order == ResultPages::Order::OldestFirst;
    // With 100 records and 30 stamped up to the moment, newest first gives 70; if records added
    // since make it 105, the result stays at 0.
    qint64 earlier = 0;
    QSqlError error;
    const bool counted = m_slices.isEmpty()
        ? countInPeriod(db, moment, oldestFirst, earlier, error)
        : countInSlice(db, moment, oldestFirst, earlier, error);
    if (!counted) {
        if (error.isValid())
            context.fail(ReadFailure::describe(error));
        return 0;
    }
    // Newest first the records after the moment come first: all but the
    // ones up to and including it.
    return int(oldestFirst ? earlier : qMax<qint64>(0, m_nCount - earlier));
}

// The plant's statement counts the records ahead of the moment in the
// result's own order, those of the lines' key as the pages step through them.
int TimePosition::inPlant(JobContext &context, RecordDatabase &db, const QDateTime &moment) const
{
    const PlantRecords records(m_counted, m_line,
                               m_order == ResultPages::Order::OldestFirst
                                   ? PlantRecords::Order::OldestFirst
                                   : PlantRecords::Order::NewestFirst);
    const BoundStatement ahead = records.countAhead(TimeText::of(moment));
    QSqlQuery counted = db.fetchDetached(ahead.text, ahead.values);
    if (!counted.next()) {
        const QString reason = db.describe(counted.lastError());
        if (!reason.isEmpty())
            context.fail(reason);
        return 0;
    }
    // Records added since the result was counted can push the answer past its end: 104 ahead with
    // a count of 100 gives 100.
    return int(qMin<qint64>(counted.value(0).toLongLong(), m_nCount));
}

bool TimePosition::countInPeriod(DataBaseSql &db, const QDateTime &moment, bool oldestFirst,
                                 qint64 &records, QSqlError &error) const
{
    const Period &period = m_counted.period();
    // The end decides about records stamped at the moment itself: of stamps 1, 2, 2, 3 at moment
    // 2, oldest first counts 1, newest first counts 3, which inLineFile turns into 4 - 3 = 1.
    PeriodSlices slices(db, m_counted.withPeriod(Period(period.start(), moment, period.hours())),
                        oldestFirst ? PeriodSlices::End::Excluded : PeriodSlices::End::Included);
    const bool counted = slices.count(records);
    error = slices.lastError();
    return counted;
}

// The slices before the one holding the moment hold what their counts say;
// only that slice is counted, from its start up to the moment.
bool TimePosition::countInSlice(DataBaseSql &db, const QDateTime &moment, bool oldestFirst,
                                qint64 &records, QSqlError &error) const
{
    const QString time = TimeText::of(moment);
    const SliceTable::Moment place = m_slices.placeOf(time);
    records = place.before;
    if (!place.slice)
        return true;
    const QString besides = m_counted.conditionBesidesBounds();
    const QString statement =
        QStringLiteral("select count(*) from %1 where time >= ? and time %2 ?%3")
            .arg(m_counted.table(), oldestFirst ? QStringLiteral("<") : QStringLiteral("<="),
                 besides.isEmpty() ? QString() : QStringLiteral(" and ") + besides);
    // Adds to the earlier slices' records: 400 before and 25 here give 425. The values must keep
    // the placeholders' order: slice start, moment, other conditions.
    records += db.fetchCount(statement,
                             QVariantList{place.slice->from, time}
                                 + m_counted.valuesBesidesBounds(),
                             &error);
    // A requested stop also makes the count unusable, even when the statement reported no error.
    return !error.isValid() && !db.stopRequested();
}
