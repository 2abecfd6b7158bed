#pragma once

#include "app/startupwork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

// Waits until the window has read its shift list, which its start-up job
// reads on a worker, and that job is gone; false when it has not within the
// test's patience.
inline bool startupRead(const QWidget &window)
{
    const auto *work = window.findChild<StartupWork *>();
    if (!work || !QTest::qWaitFor([work] { return work->isDone(); }, 20000))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}
