#include "db/periodslices.h"

#include "db/databasesql.h"
#include "db/periodbounds.h"
#include "db/productioncounts.h"
#include "db/sliceclock.h"
#include "db/timetext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The first slice's length, and how short or long a slice may be.
constexpr qint64 FirstSliceSecs = 60 * 60;
constexpr qint64 ShortestSliceSecs = 1;
constexpr qint64 LongestSliceSecs = 31 * 24 * 60 * 60;

// A bound as naive wall-clock time: slices are cut in the text's own terms,
// so no daylight-saving change can make two bounds' texts run backwards.
// Invalid unless the text is exactly in the stored form.
QDateTime wallClock(const QString &text)
{
    const QDateTime time(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                         QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss")), Qt::UTC);
    return time.isValid() && TimeText::of(time) == text ? time : QDateTime();
}

} // namespace

PeriodSlices::PeriodSlices(DataBaseSql &db, const QVariantMap &condition, End end)
    : m_db(db)
    , m_condition(condition)
    , m_end(end)
{
}

bool PeriodSlices::count(qint64 &total)
{
    total = 0;
    const QString table = DataBaseSql::tableOf(m_condition);
    const QString filter = DataBaseSql::filterBesidesPeriod(m_condition);
    return forEachSlice(
        [&](const QString &period) {
            return QStringLiteral("select count(*) from %1 where %2%3").arg(table, period, filter);
        },
        [&total](QSqlQuery &rows) {
            while (rows.next())
                total += rows.value(0).toLongLong();
        });
}

int PeriodSlices::countRecords(DataBaseSql &db, const QString &countSql,
                               const QVariantMap &condition, QSqlError &error)
{
    if (condition.isEmpty())
        return db.fetchCount(countSql, &error);
    qint64 total = 0;
    PeriodSlices slices(db, condition);
    if (!slices.count(total))
        error = slices.lastError();
    return int(total);
}

bool PeriodSlices::countPerModel(ProductionCounts &counts,
                                 const std::function<void(qint64 counted)> &counted)
{
    return countPerModel(
        [&counts](const QString &model, const QString &hour, qint64 records) {
            counts.add(model, hour, records);
        },
        [&] {
            if (counted)
                counted(counts.total());
        });
}

bool PeriodSlices::countPerModel(const CountRow &add, const std::function<void()> &sliceDone)
{
    const QString filter = DataBaseSql::filterBesidesPeriod(m_condition);
    return forEachSlice(
        [&](const QString &period) {
            return QStringLiteral("select model,substr(time,1,13),count(*) from wftable"
                                  " where %1%2 group by 1,2")
                .arg(period, filter);
        },
        [&](QSqlQuery &rows) {
            while (rows.next())
                add(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toLongLong());
            if (sliceDone)
                sliceDone();
        });
}

// Every slice starts at its own bound, inclusive, and ends before the next
// one's start; the last one ends at the period's end, as one statement over
// the period would.
bool PeriodSlices::forEachSlice(const Statement &statement, const Rows &take)
{
    const QString startText = m_condition.value(QStringLiteral("time1")).toString();
    const QString endText = m_condition.value(QStringLiteral("time2")).toString();
    const QDateTime start = wallClock(startText);
    const QDateTime end = wallClock(endText);
    if (!start.isValid() || !end.isValid() || start >= end)
        return runSlice(statement(PeriodBounds::from(startText) + QStringLiteral(" and ")
                                  + endTest(endText)),
                        take);

    QDateTime from = start;
    qint64 secs = FirstSliceSecs;
    while (from < end) {
        if (m_db.stopRequested()) {
            m_error = QSqlError();
            return false;
        }
        const QDateTime to = std::min(from.addSecs(secs), end);
        const QString upper = to == end ? endTest(endText) : PeriodBounds::before(TimeText::of(to));
        const QString period = PeriodBounds::from(TimeText::of(from)) + QStringLiteral(" and ") + upper;
        const SliceClock clock(m_db);
        if (!runSlice(statement(period), take))
            return false;
        secs = clock.nextLength(secs, ShortestSliceSecs, LongestSliceSecs);
        from = to;
    }
    return true;
}

QString PeriodSlices::endTest(const QString &endText) const
{
    return m_end == End::Included ? PeriodBounds::until(endText) : PeriodBounds::before(endText);
}

bool PeriodSlices::runSlice(const QString &sql, const Rows &take)
{
    QSqlQuery rows;
    m_db.execSql(sql, rows);
    take(rows);
    m_error = rows.lastError();
    const bool ok = !m_error.isValid();
    rows.finish();
    return ok;
}
