// rimscan-screenshots OUTPUT SUFFIX DAYS: starts the viewer's window as
// rimscan.ini in the working directory sets it up, and saves the README's
// screenshots into OUTPUT, the periods reaching DAYS days back to today.
#include "app/zrreport.h"
#include "tests/screenshots/screenshottour.h"

#include <QApplication>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool daysValid = false;
    const int days = arguments.value(3).toInt(&daysValid);
    if (arguments.size() != 4 || !daysValid || days < 1) {
        qCritical("usage: rimscan-screenshots OUTPUT SUFFIX DAYS");
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        qCritical("cannot create %s", qPrintable(output.path()));
        return 1;
    }

    zrReport window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    ScreenshotTour tour(window, output, arguments.at(2), QDate::currentDate().addDays(1 - days));
    return tour.run() ? 0 : 1;
}
