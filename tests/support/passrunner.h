#pragma once

#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"

#include <QPointer>
#include <QString>

class DataBaseSql;

// A clean-up pass as a job on a job thread of its own, as the window runs it.
//
// Destroying it cancels the pass and waits for the thread, so a test that
// fails half-way never leaves it running.
class PassRunner
{
public:
    explicit PassRunner(DataBaseSql *db);

    PassRunner(const PassRunner &) = delete;
    PassRunner &operator=(const PassRunner &) = delete;

    void start(const QString &cutOff, int keep);
    // Asks the pass to stop, as shutdown does.
    void stop();
    // Whether the pass has ended within `timeoutMs`.
    bool wait(int timeoutMs);
    // Whether the pass has handed on its notice (a cancelled one does not).
    bool answered() const { return m_bAnswered; }
    // The pass's notice: empty when it finished.
    QString result() const { return m_strResult; }

private:
    JobRunner m_jobs;
    JobThread m_thread;
    QPointer<Job> m_pJob;
    bool m_bAnswered = false;
    QString m_strResult;
};
