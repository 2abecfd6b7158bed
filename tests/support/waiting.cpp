/*
 * Finds the waiting dialog by class name among the application's top-level widgets, so no pointer
 * to it is needed; qWaitFor keeps processing events between checks.
 */
#include "tests/support/waiting.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

bool waitingDialogVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *widget) {
        return widget->inherits("WaitingDialog") && widget->isVisible();
    });
}

bool waitForWaitedJobs(int timeoutMs)
{
    return QTest::qWaitFor([] { return !waitingDialogVisible(); }, timeoutMs);
}
