#include "app/commandline.h"
#include "app/zrreport.h"

#include <QApplication>

namespace {

// --help and --version need no display: they are answered by a console
// application before the GUI exists. A command line it cannot read may hold
// Qt's own GUI options (-platform, -style …), so that one is read again once
// QApplication has taken those out.
bool answeredWithoutDisplay(int &argc, char *argv[], int *exitCode)
{
    QCoreApplication console(argc, argv);
    const CommandLine commandLine(console.arguments());
    if (commandLine.request() == CommandLine::Request::Window
        || commandLine.request() == CommandLine::Request::Invalid)
        return false;
    *exitCode = commandLine.respond();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The per-user settings and files are those of "rimscan-viewer", however
    // the executable is named: ~/.config/rimscan-viewer/rimscan.ini and
    // ~/.local/share/rimscan-viewer/ (no organisation folder).
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RIMSCAN_VERSION));
    int exitCode = 0;
    if (answeredWithoutDisplay(argc, argv, &exitCode))
        return exitCode;

    QApplication app(argc, argv);
    const CommandLine commandLine(app.arguments());
    if (commandLine.request() != CommandLine::Request::Window)
        return commandLine.respond();
    zrReport window;
    window.show();
    return app.exec();
}
