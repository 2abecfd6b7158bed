/*
 * A precise timer notes how far apart its ticks land, which shows how long the event loop stood
 * still. Call reset() before phaseMs(), whose clock the constructor does not start.
 */
#include "tests/support/heartbeat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

Heartbeat::Heartbeat()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
    });
    m_timer.setTimerType(Qt::PreciseTimer);
    m_clock.start();
    m_timer.start(IntervalMs);
}

void Heartbeat::reset()
{
    // m_last is kept: if the last tick was 3 ms ago and a 40 ms stall follows, the new measurement
    // holds 43.
    m_longest = 0;
    m_phase.start();
}

qint64 Heartbeat::longest() const
{
    // Counts the time since the last tick, so a stall shows before the next tick arrives.
    return qMax(m_longest, m_clock.elapsed() - m_last);
}

qint64 Heartbeat::phaseMs() const
{
    return m_phase.elapsed();
}

bool Heartbeat::serveUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // As QTest::qWaitFor does: results are complete once their threads are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        met = done();
        if (met || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return met;
}
