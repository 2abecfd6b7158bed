/*
 * Each round of the thread's loop takes the write lock, inserts one row into wftable and one into
 * warningtable, commits and sleeps for the gap. The wait for the lock is timed apart from the
 * whole write. A stop request is noticed only between rounds, so finish() may have to sit out a
 * write and its pause.
 */
#include "stationwriter.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A real station's writer gives up after this long.
constexpr int StationBusyTimeoutMs = 10000;
// By default a wheel every few milliseconds, far denser than a line.
constexpr unsigned long DenseWriteGapMs = 5;

// Rounds 0, 1 and 2 take 1, 4 and 5, and round 3 starts over; a failed write uses up its turn.
const char *const LogClasses[] = {"1", "4", "5"};

// Load and store are separate steps, which is enough because only the writer thread calls this;
// other threads just read the values.
void raise(std::atomic<qint64> &longest, qint64 value)
{
    longest = std::max(longest.load(), value);
}

} // namespace

StationWriter::StationWriter(const QString &path, Flush flush, Stamp stamp)
    : m_path(path)
    , m_flush(flush)
    , m_stamp(stamp)
    , m_gapMs(DenseWriteGapMs)
{
}

void StationWriter::setRowsPerSecond(int rows)
{
    // 4 gives a pause of 250 ms, zero or less counts as 1, and above 1000 the division yields no
    // pause. The write's own time comes on top.
    m_gapMs = 1000 / std::max(rows, 1);
}

StationWriter::~StationWriter()
{
    finish();
}

void StationWriter::finish()
{
    requestInterruption();
    wait();
}

void StationWriter::run()
{
    // The object's address keeps the name unique among writers alive together. The block below
    // destroys the query and the connection first, as removeDatabase() requires.
    const QString name = QStringLiteral("station-%1").arg(quintptr(this), 0, 16);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(StationBusyTimeoutMs));
        QSqlQuery query(db);
        if (db.open() && m_flush == Flush::Never)
            query.exec(QStringLiteral("pragma synchronous = off"));
        // This is SQL text, not a value: with Stamp::Now SQLite evaluates it at each insert, so a
        // round's two rows may differ by a second.
        const QString time = m_stamp == Stamp::Now
            ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')")
            : QStringLiteral("'%1'").arg(QLatin1String(Time));
        QElapsedTimer clock;
        for (int i = 0; db.open() && !isInterruptionRequested(); ++i) {
            clock.start();
            // A plain begin would put off the write lock until the first insert, and its wait
            // could not be timed apart.
            const bool locked = query.exec(QStringLiteral("begin immediate"));
            raise(m_longestWait, clock.elapsed());
            const bool ok = locked
                && query.exec(QStringLiteral("insert into wftable (time, model, pic) values "
                                             "(%1, 'W', zeroblob(2000))").arg(time))
                && query.exec(QStringLiteral("insert into warningtable (class, message, time) "
                                             "values ('%1', 'station', %2)")
                                  .arg(QLatin1String(LogClasses[i % 3]), time))
                && query.exec(QStringLiteral("commit"));
            raise(m_longestWrite, clock.elapsed());
            if (ok) {
                m_writesUs.append(clock.nsecsElapsed() / 1000);
                m_writtenUs += m_writesUs.last();
                ++m_written;
            } else {
                ++m_failures;
                // Without this, a transaction left open by a failed insert or commit would make
                // the next begin fail too.
                query.exec(QStringLiteral("rollback"));
            }
            msleep(m_gapMs);
        }
    }
    QSqlDatabase::removeDatabase(name);
}
