#pragma once

#include "db/workfordb.h"

#include <QSignalSpy>
#include <QThread>

class DetectDataDB;

// A clean-up worker on a thread of its own, as the window runs it.
//
// Destroying it asks the pass to stop, aborts the statement it runs and
// waits for the thread, so a test that fails half-way never leaves it
// running.
class PassRunner
{
public:
    explicit PassRunner(DetectDataDB *db);
    ~PassRunner();

    PassRunner(const PassRunner &) = delete;
    PassRunner &operator=(const PassRunner &) = delete;

    void start(const QString &cutOff, int keep);
    QThread &thread() { return m_thread; }
    QSignalSpy &done() { return m_done; }

private:
    DetectDataDB *m_db;
    QThread m_thread;
    WorkForDB *m_worker;
    QSignalSpy m_done;
};
