// DetectDataDB: the retention clean-up statements.
#include "db/detectdatadb.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

// A statement of a clean-up pass should hold the file for about this long;
// the time includes waits for the station's own writes.
constexpr qint64 ChunkTargetMs = 40;
// The file is left free this long between two statements: longer than the
// gaps at which a writer's busy handler retries during its first 100 ms.
constexpr unsigned long ChunkPauseMs = 25;
constexpr int FirstChunkRows = 64;
constexpr int MaxChunkRows = 4096;

// Halves the chunk after a statement that took twice the target, doubles it
// after one that took less than half of it.
int nextChunkRows(int rows, qint64 heldMs)
{
    if (heldMs > 2 * ChunkTargetMs)
        return std::max(1, rows / 2);
    if (heldMs < ChunkTargetMs / 2)
        return std::min(MaxChunkRows, rows * 2);
    return rows;
}

// Runs the DELETE that `chunkSql` builds for a number of rows until it
// deletes nothing, fails, or the thread is asked to stop.
void deleteInChunks(const QSqlDatabase &db, const std::function<QString(int rows)> &chunkSql)
{
    QSqlQuery query(db);
    QElapsedTimer clock;
    int rows = FirstChunkRows;
    while (!QThread::currentThread()->isInterruptionRequested()) {
        clock.start();
        if (!query.exec(chunkSql(rows)) || query.numRowsAffected() <= 0)
            return;
        rows = nextChunkRows(rows, clock.elapsed());
        QThread::msleep(ChunkPauseMs);
    }
}

} // namespace

// Deletes in short chunks, each its own statement, so that the station
// writing the same file never waits long for the lock.
bool DetectDataDB::deleteDataBefore(QString time)
{
    const QString table = QStringLiteral("wftable");
    deleteInChunks(database(), [&](int rows) {
        return deleteSql(table, QStringLiteral("uid in(select uid from %1 where time <%2 limit %3)")
                                    .arg(table, sqlLiteral(time), QString::number(rows)));
    });
    return true;
}

// Deletes the rows of the class beyond its newest `keep` in short chunks, so
// that the station writing the same file never waits long for the lock.
bool DetectDataDB::trimLogClass(int logClass, int keep)
{
    const QString table = QStringLiteral("warningtable");
    deleteInChunks(database(), [&](int rows) {
        return deleteSql(table, QStringLiteral("uid in(select uid from %1 where class = '%2' "
                                               "order by time desc limit %3 offset %4)")
                                    .arg(table, QString::number(logClass), QString::number(rows),
                                         QString::number(keep)));
    });
    return true;
}
