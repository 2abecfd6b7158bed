// DetectDataDB: the retention clean-up statements.
//
// A clean-up deletes a stretch of a table's time index, oldest row first, in
// chunks that are transactions of their own. Each chunk starts at the key
// where the one before it ended, so no statement walks again the rows an
// earlier one passed or deleted, and a pass takes time linear in its rows.
#include "db/detectdatadb.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString ProductionTable = QStringLiteral("wftable");
const QString LogTable = QStringLiteral("warningtable");
// The two stretches of the time index.
const QString UntimedRows = QStringLiteral("time is null");
const QString TimedRows = QStringLiteral("time is not null");

// A statement of a clean-up pass should hold the file for about this long.
constexpr qint64 ChunkTargetMs = 40;
// The file is left free this long between two statements: longer than the
// gaps at which a writer's busy handler retries during its first 100 ms.
constexpr unsigned long ChunkPauseMs = 25;
// Chunks never shrink below this, so that a slow moment cannot stall a
// pass, nor grow beyond the ceiling, which bounds a chunk on a fast machine
// whose rate a single quick chunk overstates.
constexpr int MinChunkRows = 256;
constexpr int MaxChunkRows = 8192;

// A row's place in a table's time index: by time, then by uid. SQLite puts
// the rows without a time first; a range over the index covers either those
// or the rows with a time, so the two are handled as stretches of their own.
struct IndexKey
{
    QVariant time;
    qint64 uid = 0;
};

// The rows of `key`'s stretch on the side of it that `op` names: "<", "<="
// or ">". Written so that SQLite bounds its walk of the time index by them.
QString besideKey(const IndexKey &key, const QString &op)
{
    const QString uid = QString::number(key.uid);
    if (key.time.isNull())
        return QStringLiteral("time is null and uid %1 %2").arg(op, uid);
    const QString time = DataBaseSql::sqlLiteral(key.time.toString());
    const QString strict = op.left(1);
    return QStringLiteral("time %1= %2 and (time %1 %2 or uid %3 %4)").arg(strict, time, op, uid);
}

// Rows that meet all the conditions given; an empty one stands for all rows.
QString allOf(const QStringList &conditions)
{
    QStringList given = conditions;
    given.removeAll(QString());
    return given.join(QStringLiteral(" and "));
}

QString keysSql(const QString &table, const QString &rows, const QString &order, qint64 limit,
                qint64 offset = 0)
{
    return QStringLiteral("select time, uid from %1 where %2 order by time %3, uid %3 "
                          "limit %4 offset %5")
        .arg(table, rows, order, QString::number(limit), QString::number(offset));
}

IndexKey currentKey(const QSqlQuery &query)
{
    return {query.value(0), query.value(1).toLongLong()};
}

bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

// Rows for the next statement: as many as the last one went through in the
// target time, at most twice as many as it had, within floor and ceiling.
class ChunkSize
{
public:
    int rows() const { return m_rows; }
    void update(qint64 rowsDone, qint64 heldMs)
    {
        const qint64 fitting = rowsDone * ChunkTargetMs / std::max<qint64>(heldMs, 1);
        const int ceiling = std::min(2 * m_rows, MaxChunkRows);
        m_rows = int(std::clamp<qint64>(fitting, MinChunkRows, ceiling));
    }

private:
    int m_rows = MinChunkRows;
};

// Runs `work` in a transaction that takes the write lock at its start.
// Returns how long it held the lock, without the wait for it; -1 when it
// failed, and then nothing of it is kept.
qint64 heldWrite(QSqlQuery &query, const std::function<bool()> &work)
{
    if (!query.exec(QStringLiteral("begin immediate")))
        return -1;
    QElapsedTimer held;
    held.start();
    if (work() && query.exec(QStringLiteral("commit")))
        return held.elapsed();
    query.exec(QStringLiteral("rollback"));
    return -1;
}

// Deletes the rows of `table` that `filter` selects inside the stretch of
// the time index that `stretch` bounds, oldest first, in chunks. Each chunk
// is bounded by its own first and last key alone: a second bound on the same
// index column could become the one SQLite walks by. False when a statement
// failed; a stop request ends it after a chunk.
bool deleteStretch(const QSqlDatabase &db, const QString &table, const QString &filter,
                   const QString &stretch)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    ChunkSize size;
    QString after;   // the rows after the last chunk; empty before the first
    while (!stopRequested()) {
        std::optional<IndexKey> last;   // the chunk's newest row; none in the final chunk
        int deleted = 0;
        const qint64 heldMs = heldWrite(query, [&] {
            const QString left = allOf({filter, after, stretch});
            if (!query.exec(keysSql(table, left, QStringLiteral("asc"), 1, size.rows() - 1)))
                return false;
            if (query.next())
                last = currentKey(query);
            const QString chunk =
                last ? allOf({filter, after, besideKey(*last, QStringLiteral("<="))}) : left;
            if (!query.exec(DataBaseSql::deleteSql(table, chunk)))
                return false;
            deleted = query.numRowsAffected();
            return true;
        });
        if (heldMs < 0)
            return false;
        if (!last)
            return true;
        after = besideKey(*last, QStringLiteral(">"));
        size.update(deleted, heldMs);
        QThread::msleep(ChunkPauseMs);
    }
    return true;
}

// A walk from the newest row of a stretch back past a number of rows.
struct BackWalk
{
    bool ok = true;                 // false when a statement failed
    std::optional<IndexKey> found;  // the row it stopped at
    qint64 passed = 0;              // rows passed when the stretch ran out first
};

// Walks the rows of `table` that `filter` selects in the stretch of the time
// index that `stretch` names, from the newest back past `skip` of them, in
// read statements of bounded length. A stop request ends it without a row.
BackWalk walkBack(const QSqlDatabase &db, const QString &table, const QString &filter,
                  const QString &stretch, qint64 skip)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    ChunkSize size;
    BackWalk walk;
    std::optional<IndexKey> last;
    QElapsedTimer held;
    while (!stopRequested()) {
        const QString left = last ? allOf({filter, besideKey(*last, QStringLiteral("<"))})
                                  : allOf({filter, stretch});
        const qint64 limit = std::min<qint64>(skip - walk.passed + 1, size.rows());
        held.start();
        walk.ok = query.exec(keysSql(table, left, QStringLiteral("desc"), limit));
        qint64 fetched = 0;
        for (; walk.ok && query.next(); ++fetched)
            last = currentKey(query);
        walk.ok = walk.ok && !query.lastError().isValid();
        query.finish();
        walk.passed += fetched;
        if (!walk.ok || fetched < limit)
            return walk;
        if (walk.passed > skip) {
            walk.found = last;
            return walk;
        }
        size.update(fetched, held.elapsed());
        QThread::msleep(ChunkPauseMs);
    }
    return walk;
}

// The newest row of the class beyond its newest `keep`, that is the newest
// one the trim deletes. Rows without a time are the oldest.
BackWalk newestBeyond(const QSqlDatabase &db, const QString &ofClass, qint64 keep)
{
    const BackWalk timed = walkBack(db, LogTable, ofClass, TimedRows, keep);
    if (!timed.ok || timed.found || stopRequested())
        return timed;
    return walkBack(db, LogTable, ofClass, UntimedRows, keep - timed.passed);
}

} // namespace

// Deletes the records whose time is before `time`, in short chunks, so that
// the station writing the same file never waits long for the lock. False
// when a statement failed.
bool DetectDataDB::deleteDataBefore(QString time)
{
    return deleteStretch(database(), ProductionTable, QString(),
                         QStringLiteral("time < ") + sqlLiteral(time));
}

// Deletes the rows of the class beyond its newest `keep` in short chunks, so
// that the station writing the same file never waits long for the lock.
// Newest means latest time and, at equal times, highest uid: the order of
// `order by time desc, uid desc`. The rows to keep are found once, at the
// start, so rows added during the pass stay. False when a statement failed.
bool DetectDataDB::trimLogClass(int logClass, int keep)
{
    const QSqlDatabase db = database();
    const QString ofClass = QStringLiteral("class = ") + sqlLiteral(QString::number(logClass));
    const BackWalk boundary = newestBeyond(db, ofClass, std::max(keep, 0));
    if (!boundary.ok || !boundary.found)
        return boundary.ok;
    const IndexKey &newest = *boundary.found;
    const bool untimedAllGo = !newest.time.isNull();
    return (!untimedAllGo || deleteStretch(db, LogTable, ofClass, UntimedRows))
        && deleteStretch(db, LogTable, ofClass, besideKey(newest, QStringLiteral("<=")));
}
