#include "db/retention.h"

#include "db/databasesql.h"
#include "db/dblog.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariantList>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString ProductionTable = QStringLiteral("wftable");
const QString LogTable = QStringLiteral("warningtable");

// A statement's test with the values of its placeholders, in their order.
struct Condition
{
    QString text;
    QVariantList values;
};

// The two stretches of the time index.
const Condition UntimedRows{QStringLiteral("time is null"), {}};
const Condition TimedRows{QStringLiteral("time is not null"), {}};

// A transaction of a clean-up pass holds the file for about this long: it
// runs steps until the next one would take it beyond, then commits, so that
// a slow moment (a cold cache after a restart, large pictures, a disk that
// stalls) shortens the transaction instead of lengthening it.
constexpr qint64 ChunkTargetMs = 40;
// A step of a transaction (one read of keys, one delete) should take about
// this long.
constexpr qint64 StepTargetMs = 10;
// The file is left free at least this long between two transactions: as
// long as the longest gap at which a writer's busy handler retries during
// its first 50 ms.
constexpr unsigned long ChunkPauseMs = 25;

// How long the pause after a hold of `heldMs` must be for a writer that
// waited all through it to look again within the pause. SQLite's own busy
// handler, which the station waits with, naps longer the longer it has
// waited (up to 100 ms after the first 228 ms): after one long hold, a short
// pause would fall inside its nap, and the next transaction would hold it
// off again.
unsigned long pauseAfter(qint64 heldMs)
{
    struct Nap
    {
        qint64 waitedMs;
        unsigned long napMs;
    };
    // From the waits at which SQLite's busy handler takes its longer naps.
    static const Nap naps[] = {{228, 100}, {128, 50}, {53, 25}};
    for (const Nap &nap : naps) {
        if (heldMs >= nap.waitedMs)
            return nap.napMs + 5;
    }
    return ChunkPauseMs;
}
// Statements never shrink below this, so that a slow moment cannot stall a
// pass, nor grow beyond the ceiling, which bounds one on a fast machine whose
// rate a single quick statement overstates.
constexpr int MinStepRows = 64;
constexpr int MaxStepRows = 8192;
// A transaction journals about this much at most: the pages it changes,
// which its commit writes to the journal and the file and waits for the disk
// to flush, and which the next reader rolls back where the viewer was killed
// in that commit. Its time alone does not bound them: a fast step over large
// rows changes many pages. A step takes at most a quarter of it.
constexpr qint64 JournalBudgetBytes = 1024 * 1024;
constexpr qint64 StepJournalBytes = JournalBudgetBytes / 4;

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
Condition besideKey(const IndexKey &key, const QString &op)
{
    if (key.time.isNull())
        return {QStringLiteral("time is null and uid %1 ?").arg(op), {key.uid}};
    const QString strict = op.left(1);
    return {QStringLiteral("time %1= ? and (time %1 ? or uid %2 ?)").arg(strict, op),
            {key.time, key.time, key.uid}};
}

// Rows that meet all the conditions given; an empty one stands for all rows.
Condition allOf(const QList<Condition> &conditions)
{
    QStringList texts;
    Condition all;
    for (const Condition &condition : conditions) {
        if (condition.text.isEmpty())
            continue;
        texts << condition.text;
        all.values += condition.values;
    }
    all.text = texts.join(QStringLiteral(" and "));
    return all;
}

// The keys of the rows `rows` selects, in index order, from `offset` on.
Condition keysSql(const QString &table, const Condition &rows, const QString &order, qint64 limit,
                  qint64 offset = 0)
{
    return {QStringLiteral("select time, uid from %1 where %2 order by time %3, uid %3 "
                           "limit ? offset ?")
                .arg(table, rows.text, order),
            rows.values + QVariantList{limit, offset}};
}

IndexKey currentKey(const QSqlQuery &query)
{
    return {query.value(0), query.value(1).toLongLong()};
}

bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

// What a statement of a pass went through and what it cost.
struct StepCost
{
    qint64 rows = 0;
    qint64 ms = 0;
    qint64 journalBytes = 0;   // what it added to the transaction's journal
};

// Rows `cost` would allow in `ms` and in `journalBytes`: as many as its
// rate gives.
qint64 rowsFitting(const StepCost &cost, qint64 ms, qint64 journalBytes)
{
    qint64 rows = cost.rows * ms / std::max<qint64>(cost.ms, 1);
    if (cost.journalBytes > 0)
        rows = std::min(rows, cost.rows * journalBytes / cost.journalBytes);
    return rows;
}

// Rows for the next statement: as many as the last one went through in the
// target time and a step's share of the journal, at most twice as many as it
// had, within floor and ceiling. The first is the smallest.
class StepSize
{
public:
    explicit StepSize(qint64 targetMs)
        : m_targetMs(targetMs)
    {
    }

    int rows() const { return m_rows; }
    void update(const StepCost &last)
    {
        const qint64 fitting = rowsFitting(last, m_targetMs, StepJournalBytes);
        const int ceiling = std::min(2 * m_rows, MaxStepRows);
        m_rows = int(std::clamp<qint64>(fitting, MinStepRows, ceiling));
    }

private:
    qint64 m_targetMs;
    int m_rows = MinStepRows;
};

// What is left to a transaction of its time, its commit included, and of
// its journal.
class TransactionBudget
{
public:
    // `commitMs`: what the last commit took, which this one is expected to take.
    explicit TransactionBudget(qint64 commitMs)
        : m_commitMs(commitMs)
    {
        m_held.start();
    }

    // Rows a step like `last` can go through in what is left, with the
    // journal at `journalBytes`: the step before the commit is as short as
    // the budget's end requires.
    qint64 rowsLeft(const StepCost &last, qint64 journalBytes) const
    {
        const qint64 msLeft = ChunkTargetMs - m_held.elapsed() - m_commitMs;
        const qint64 bytesLeft = JournalBudgetBytes - journalBytes;
        return msLeft > 0 && bytesLeft > 0 ? rowsFitting(last, msLeft, bytesLeft) : 0;
    }

private:
    qint64 m_commitMs;
    QElapsedTimer m_held;
};

// The statements of one clean-up on one connection, each prepared once.
class Pass
{
public:
    // SQLite as Debian builds it zeroes every page a delete frees, which
    // journals and writes each of them and triples what a transaction holds
    // the file for; "fast" zeroes deleted content only where that costs no
    // further write, leaving traces on free pages until they are reused.
    // Nor does a transaction write its pages into the file before its
    // commit (a spill of the page cache), which would take the exclusive lock
    // and flush the journal once more while the station waits.
    explicit Pass(DataBaseSql &db)
        : m_db(db)
    {
        run(QStringLiteral("pragma secure_delete = fast"));
        run(QStringLiteral("pragma cache_spill = off"));
        settle();
    }

    bool run(const Condition &statement, const std::function<void(QSqlQuery &)> &read = {})
    {
        QSqlError failure;
        const bool ran = m_db.runPrepared(statement.text, statement.values,
                                          [&](QSqlQuery &query) {
                                              if (read)
                                                  read(query);
                                              failure = query.lastError();
                                          });
        if (!ran && !m_db.stopRequested())
            qCWarning(dbLog) << "clean-up statement failed:" << statement.text << failure.text();
        return ran;
    }

    bool run(const QString &statement) { return run(Condition{statement, {}}); }

    bool deleteStretch(const QString &table, const Condition &filter, const Condition &stretch);
    struct BackWalk;
    BackWalk walkBack(const QString &table, const Condition &filter, const Condition &stretch,
                      qint64 skip);
    BackWalk newestBeyond(const Condition &ofClass, qint64 keep);

private:
    void settle();
    bool heldWrite(const std::function<bool()> &work);
    bool deleteSteps(const QString &table, const Condition &filter, const Condition &stretch,
                     Condition &after, StepSize &size, bool &finished);
    bool deleteStep(const QString &table, const Condition &filter, const Condition &stretch,
                    Condition &after, qint64 rows, bool &finished, StepCost &cost);

    DataBaseSql &m_db;
    qint64 m_heldMs = 0;     // how long the last transaction held the file
    qint64 m_commitMs = 0;   // how long its commit took
    qint64 m_deleted = 0;    // rows the open transaction has deleted
};

// A walk from the newest row of a stretch back past a number of rows.
struct Pass::BackWalk
{
    bool ok = true;                 // false when a statement failed
    std::optional<IndexKey> found;  // the row it stopped at
    qint64 passed = 0;              // rows passed when the stretch ran out first
};

// A pass starts with a read. Where the viewer was killed in a commit, the
// first reader rolls the journal left behind back, holding the file while
// it does: the file is then left free before the first transaction, so that
// the station never waits for that rollback and a transaction in one.
void Pass::settle()
{
    QElapsedTimer took;
    took.start();
    run(QStringLiteral("select count(*) from sqlite_master"));
    QThread::msleep(pauseAfter(took.elapsed()));
}

// Runs `work` in a transaction that takes the write lock at its start.
// False when it failed, and then nothing of it is kept.
bool Pass::heldWrite(const std::function<bool()> &work)
{
    if (!run(QStringLiteral("begin immediate")))
        return false;
    QElapsedTimer held;
    held.start();
    m_deleted = 0;
    if (work()) {
        const qint64 workMs = held.elapsed();
        const qint64 journalBytes = m_db.journalBytes();
        if (run(QStringLiteral("commit"))) {
            m_heldMs = held.elapsed();
            m_commitMs = m_heldMs - workMs;
            qCDebug(dbLog) << "clean-up transaction held the file" << m_heldMs << "ms, its commit"
                           << m_commitMs << "ms;" << m_deleted << "rows deleted,"
                           << journalBytes / 1024 << "KiB journaled";
            return true;
        }
    }
    run(QStringLiteral("rollback"));
    return false;
}

// Deletes the rows of `table` that `filter` selects inside the stretch of
// the time index that `stretch` bounds, oldest first, in steps, as many to a
// transaction as fit in its target time. False when a statement failed; a
// stop request ends it after a transaction.
bool Pass::deleteStretch(const QString &table, const Condition &filter, const Condition &stretch)
{
    StepSize size(StepTargetMs);
    Condition after;   // the rows after the last transaction; empty before the first
    bool finished = false;
    while (!finished && !stopRequested()) {
        Condition stepAfter = after;
        const bool committed = heldWrite(
            [&] { return deleteSteps(table, filter, stretch, stepAfter, size, finished); });
        if (!committed)
            return false;
        after = stepAfter;
        if (!finished)
            QThread::msleep(pauseAfter(m_heldMs));
    }
    return true;
}

// The steps of one transaction: as long as `size` says each, until its
// budget is used up or the stretch is done. The commit holds the file too,
// the longer the more the transaction wrote: a slow disk leaves room for
// fewer steps.
bool Pass::deleteSteps(const QString &table, const Condition &filter, const Condition &stretch,
                       Condition &after, StepSize &size, bool &finished)
{
    const TransactionBudget budget(m_commitMs);
    qint64 rows = size.rows();
    do {
        StepCost cost;
        if (!deleteStep(table, filter, stretch, after, rows, finished, cost))
            return false;
        size.update(cost);
        rows = std::min<qint64>(size.rows(), budget.rowsLeft(cost, m_db.journalBytes()));
    } while (!finished && rows >= MinStepRows);
    return true;
}

// Deletes the next `rows` rows of the stretch after `after` and moves
// `after` past them; `finished` when they were the last.
// Each step is bounded by its own first and last key alone: a second bound
// on the same index column could become the one SQLite walks by.
bool Pass::deleteStep(const QString &table, const Condition &filter, const Condition &stretch,
                      Condition &after, qint64 rows, bool &finished, StepCost &cost)
{
    QElapsedTimer took;
    took.start();
    const qint64 journalBefore = m_db.journalBytes();
    std::optional<IndexKey> last;   // the step's newest row; none in the final step
    const Condition left = allOf({filter, after, stretch});
    if (!run(keysSql(table, left, QStringLiteral("asc"), 1, rows - 1),
             [&last](QSqlQuery &keys) {
                 if (keys.next())
                     last = currentKey(keys);
             }))
        return false;
    const Condition chunk = last ? allOf({filter, after, besideKey(*last, QStringLiteral("<="))})
                                 : left;
    int deleted = 0;
    if (!run({DataBaseSql::deleteSql(table, chunk.text), chunk.values},
             [&deleted](QSqlQuery &query) { deleted = query.numRowsAffected(); }))
        return false;
    finished = !last;
    if (last)
        after = besideKey(*last, QStringLiteral(">"));
    m_deleted += deleted;
    cost = {deleted, took.elapsed(), m_db.journalBytes() - journalBefore};
    return true;
}

// Walks the rows of `table` that `filter` selects in the stretch of the time
// index that `stretch` names, from the newest back past `skip` of them, in
// read statements of bounded length, each cut short at the target time. A
// stop request ends it without a row.
Pass::BackWalk Pass::walkBack(const QString &table, const Condition &filter,
                              const Condition &stretch, qint64 skip)
{
    // A read holds the station's commit off as a transaction does.
    StepSize size(ChunkTargetMs);
    BackWalk walk;
    std::optional<IndexKey> last;
    QElapsedTimer held;
    while (!stopRequested()) {
        const Condition left = last ? allOf({filter, besideKey(*last, QStringLiteral("<"))})
                                    : allOf({filter, stretch});
        const qint64 limit = std::min<qint64>(skip - walk.passed + 1, size.rows());
        held.start();
        qint64 fetched = 0;
        bool cut = false;   // the read ended at its target time, not at its limit
        walk.ok = run(keysSql(table, left, QStringLiteral("desc"), limit), [&](QSqlQuery &keys) {
            while (keys.next()) {
                last = currentKey(keys);
                if (++fetched < limit && held.elapsed() >= ChunkTargetMs) {
                    cut = true;
                    break;
                }
            }
            walk.ok = !keys.lastError().isValid();
        }) && walk.ok;
        walk.passed += fetched;
        if (!walk.ok || (fetched < limit && !cut))
            return walk;
        if (walk.passed > skip) {
            walk.found = last;
            return walk;
        }
        const qint64 heldMs = held.elapsed();
        size.update({fetched, heldMs, 0});
        QThread::msleep(pauseAfter(heldMs));
    }
    return walk;
}

// The newest row of the class beyond its newest `keep`, that is the newest
// one the trim deletes. Rows without a time are the oldest.
Pass::BackWalk Pass::newestBeyond(const Condition &ofClass, qint64 keep)
{
    const BackWalk timed = walkBack(LogTable, ofClass, TimedRows, keep);
    if (!timed.ok || timed.found || stopRequested())
        return timed;
    return walkBack(LogTable, ofClass, UntimedRows, keep - timed.passed);
}

} // namespace

Retention::Retention(DataBaseSql &db)
    : m_db(db)
{
}

bool Retention::deleteRecordsBefore(const QString &time)
{
    return Pass(m_db).deleteStretch(ProductionTable, Condition(),
                                    {QStringLiteral("time < ?"), {time}});
}

bool Retention::trimLogClass(int logClass, int keep)
{
    Pass pass(m_db);
    const Condition ofClass{QStringLiteral("class = ?"), {QString::number(logClass)}};
    const Pass::BackWalk boundary = pass.newestBeyond(ofClass, std::max(keep, 0));
    if (!boundary.ok || !boundary.found)
        return boundary.ok;
    const IndexKey &newest = *boundary.found;
    const bool untimedAllGo = !newest.time.isNull();
    return (!untimedAllGo || pass.deleteStretch(LogTable, ofClass, UntimedRows))
        && pass.deleteStretch(LogTable, ofClass, besideKey(newest, QStringLiteral("<=")));
}
