#pragma once

#include "jobs/job.h"

#include <QCoreApplication>
#include <QEvent>

// Counts the window's jobs that have ended and been cleaned up. A job is
// deleted only after it has ended, and it ends once its result has been
// handled, so once the count is reached every result, stale or not, has
// been handled.
class JobWatcher : public QObject
{
public:
    JobWatcher() { QCoreApplication::instance()->installEventFilter(this); }

    int ended() const { return m_ended; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete && qobject_cast<Job *>(object))
            ++m_ended;
        return false;
    }

private:
    int m_ended = 0;
};
