#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Ticks on the GUI thread and keeps the longest gap between two ticks: the
// longest time its event loop was kept from running.
class Heartbeat : public QObject
{
public:
    static constexpr int IntervalMs = 5;
    static constexpr int ResultTimeoutMs = 60000;

    Heartbeat();

    // Starts a new measurement; the gap still open counts towards it.
    void reset();
    qint64 longest() const;
    qint64 phaseMs() const;

    // Runs the event loop until `done` holds, checking it every millisecond.
    // QTest::qWaitFor sleeps 10 ms between its checks, which the heartbeat
    // would count as stalls of the window; this loop never stops serving events.
    static bool serveUntil(const std::function<bool()> &done, int timeoutMs = ResultTimeoutMs);

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_phase;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
