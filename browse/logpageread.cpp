#include "browse/logpageread.h"

#include "db/databasesql.h"
#include "db/readfailure.h"
#include "db/sliceclock.h"
#include "db/timetext.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 FirstSliceSecs = 60 * 60;
constexpr qint64 ShortestSliceSecs = 1;
constexpr qint64 LongestSliceSecs = 31 * 24 * 60 * 60;

// A stored time on the wall clock, so that slices never meet a change of
// summer time; invalid for a text that is no time.
QDateTime wallClockOf(const QString &stored)
{
    QDateTime time = QDateTime::fromString(stored.left(TimeText::format().size()), TimeText::format());
    time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

LogPageRead::LogPageRead(const ResultPages &pages, int offset, int size)
    : m_pages(pages)
    , m_offset(offset)
    , m_size(size)
{
}

LogRows LogPageRead::operator()(JobContext &context) const
{
    DataBaseSql &db = *context.lineFile();
    LogRows page;
    QSqlError error;
    const ResultPages::Walk walk = m_pages.walk(m_offset, m_size);
    const bool read = readWalk(db, walk, page, error);
    if (m_pages.readsBackwards(walk))
        page.reverse();
    if (context.isStopped())
        context.fail(QString());
    else if (!read)
        context.fail(ReadFailure::describe(error));
    return page;
}

// Each slice reads the rows past the edge up to the slice's far bound; a
// slice that leaves the page short continues beyond that bound. A slice's
// length follows what the one before held the lock.
bool LogPageRead::readWalk(DataBaseSql &db, const ResultPages::Walk &walk, LogRows &page,
                           QSqlError &error) const
{
    const QString farBound = ResultPages::farBoundOf(walk);
    const QDateTime farEnd = wallClockOf(farBound);
    QDateTime from = wallClockOf(QString::fromUtf8(walk.edge.storedTime()));
    RecordKey edge = walk.edge;
    int skip = walk.skip;
    qint64 secs = FirstSliceSecs;
    while (true) {
        if (db.stopRequested())
            return false;
        const QDateTime to = !from.isValid() ? farEnd
            : walk.down                      ? std::max(from.addSecs(-secs), farEnd)
                                             : std::min(from.addSecs(secs), farEnd);
        const bool isLast = to == farEnd;
        const QString bound = isLast ? farBound : TimeText::of(to);
        const SliceClock clock(db);
        if (!readSlice(db, walk, edge, bound, skip, page, error))
            return false;
        if (isLast || page.rows.size() >= walk.take)
            return true;
        secs = clock.nextLength(secs, ShortestSliceSecs, LongestSliceSecs);
        // Every row up to `bound` has been passed or read: none of the rows
        // left has a key on that side of it.
        edge = walk.down ? RecordKey(bound.toUtf8(), std::numeric_limits<qint64>::min())
                         : RecordKey(bound.toUtf8(), std::numeric_limits<qint64>::max());
        from = to;
    }
}

// While rows in front of the page remain, a slice that holds no more of
// them than that is only counted.
bool LogPageRead::readSlice(DataBaseSql &db, const ResultPages::Walk &walk,
                            const RecordKey &edge, const QString &bound, int &skip,
                            LogRows &page, QSqlError &error) const
{
    if (skip > 0) {
        const BoundStatement count = ResultPages::walkCount(walk, edge, bound);
        const int inSlice = db.fetchCount(count.text, count.values, &error);
        if (error.isValid())
            return false;
        if (inSlice <= skip) {
            skip -= inSlice;
            return true;
        }
    }
    const int wanted = walk.take - page.rows.size();
    const bool read = LogPageRead::read(db, ResultPages::walkRows(walk, edge, bound, skip, wanted),
                                        page, error);
    skip = 0;
    return read;
}

bool LogPageRead::read(DataBaseSql &db, const BoundStatement &statement, LogRows &page,
                       QSqlError &error)
{
    db.runPrepared(statement.text, statement.values, [&](QSqlQuery &rows) {
        page.append(rows);
        error = rows.lastError();
    });
    return !error.isValid();
}
