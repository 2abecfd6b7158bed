#include "browse/logpageread.h"

#include "db/databasesql.h"
#include "db/readfailure.h"
#include "db/sliceclock.h"
#include "db/timetext.h"
#include "jobs/jobcontext.h"

#include <QSqlError>
#include <QSqlQuery>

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
    const std::optional<RecordKey> edge = m_pages.downwardEdge(m_offset);
    const bool read = edge ? readBelow(db, *edge, page, error)
                           : LogPageRead::read(db, m_pages.pageStatement(m_offset, m_size), page,
                                               error);
    if (context.isStopped())
        context.fail(QString());
    else if (!read)
        context.fail(ReadFailure::describe(error));
    return page;
}

// Each slice reads the rows below the key from the slice's lower bound on;
// a slice that leaves the page short continues below that bound. A slice's
// length follows what the one before held the lock.
bool LogPageRead::readBelow(DataBaseSql &db, RecordKey edge, LogRows &page,
                            QSqlError &error) const
{
    const Period &period = m_pages.selection().period();
    const QDateTime start = wallClockOf(period.startText());
    QDateTime top = wallClockOf(QString::fromUtf8(edge.storedTime()));
    qint64 secs = FirstSliceSecs;
    while (true) {
        if (db.stopRequested())
            return false;
        const QDateTime low = top.isValid() ? std::max(top.addSecs(-secs), start) : start;
        const bool isLast = low == start;
        const QString lowest = isLast ? period.startText() : TimeText::of(low);
        const SliceClock clock(db);
        if (!read(db, m_pages.rowsBelow(edge, lowest, m_size - page.rows.size()), page, error))
            return false;
        if (isLast || page.rows.size() >= m_size)
            return true;
        secs = clock.nextLength(secs, ShortestSliceSecs, LongestSliceSecs);
        // Every row from `lowest` on has been read: none has a smaller key.
        edge = RecordKey(lowest.toUtf8(), std::numeric_limits<qint64>::min());
        top = low;
    }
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
