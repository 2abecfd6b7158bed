#pragma once

#include "browse/checkthread.h"

#include <QCoreApplication>
#include <QEvent>

// Counts the window's one-statement threads that have ended and been cleaned
// up. A thread is deleted only after its result has been delivered, so once
// the count is reached every result, stale or not, has been handled.
class JobWatcher : public QObject
{
public:
    JobWatcher() { QCoreApplication::instance()->installEventFilter(this); }

    int ended() const { return m_ended; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete && qobject_cast<CheckThread *>(object))
            ++m_ended;
        return false;
    }

private:
    int m_ended = 0;
};
