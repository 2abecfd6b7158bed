#pragma once

#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

// Writes into a detection database through a connection of its own at a
// steady rate, like the inspection station: each write is one transaction
// adding a production record and a log record (classes 1, 4 and 5 in turn),
// both at `Time`, or with Stamp::Now at the moment of the write, as a live
// station stamps them. It records the longest wait for the write lock and the
// longest whole write, from asking for the lock to the end of the commit.
//
// With Flush::Never it does not wait for the disk at its commits, so that
// only its waits for the lock count, however slow the disk is.
//
// Destroying it asks the thread to stop and waits for it, so a test that
// fails half-way never leaves it running.
class StationWriter : public QThread
{
public:
    // The time of every row the station writes: newer than any fixture row.
    static constexpr char Time[] = "2030-01-01 00:00:00";

    enum class Flush { ToDisk, Never };
    enum class Stamp { Fixed, Now };

    explicit StationWriter(const QString &path, Flush flush = Flush::ToDisk,
                           Stamp stamp = Stamp::Fixed);
    ~StationWriter() override;

    // Writes about `rows` a second (a line's pace) instead of one every few
    // milliseconds; call it before start().
    void setRowsPerSecond(int rows);

    qint64 longestWaitMs() const { return m_longestWait; }
    qint64 longestWriteMs() const { return m_longestWrite; }
    // The mean of its whole writes, its waits for the lock included.
    double meanWriteMs() const { return m_written > 0 ? m_writtenUs / 1000.0 / m_written : 0; }
    // The median of its whole writes; ask once it has finished.
    double medianWriteMs() const;
    // Its whole writes in microseconds, in no order; read them after finish().
    const QVector<qint64> &writesUs() const { return m_writeUs; }
    int written() const { return m_written; }
    int failures() const { return m_failures; }
    // Its commits' time, all told: the flush that locks every reader out,
    // with the wait for readers to finish the statements they are in.
    double committedMs() const { return m_committedUs / 1000.0; }

    // Asks the thread to stop and waits for it.
    void finish();

protected:
    void run() override;

private:
    QString m_path;
    Flush m_flush;
    Stamp m_stamp;
    unsigned long m_gapMs;
    std::atomic<qint64> m_longestWait{0};
    std::atomic<qint64> m_longestWrite{0};
    std::atomic<qint64> m_writtenUs{0};
    std::atomic<qint64> m_committedUs{0};
    std::atomic<int> m_written{0};
    std::atomic<int> m_failures{0};
    QVector<qint64> m_writeUs;   // each whole write; the thread's own until it finishes
};
