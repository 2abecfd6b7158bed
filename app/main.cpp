#include "app/commandline.h"
#include "app/duereports.h"
#include "app/headlessexport.h"
#include "app/zrreport.h"

#include <QApplication>

#include <optional>

namespace {

// --help, --version and the exports need no display: they are answered by a
// console application before the GUI exists. A command line it cannot read
// may hold Qt's own GUI options (-platform, -style …), so that one is read
// again once QApplication has taken those out.
std::optional<CommandLine> readWithoutDisplay(int &argc, char *argv[])
{
    QCoreApplication console(argc, argv);
    CommandLine commandLine(console.arguments());
    if (commandLine.request() == CommandLine::Request::Window
        || commandLine.request() == CommandLine::Request::Invalid)
        return std::nullopt;
    return commandLine;
}

// A report's charts are graphics items, which need a QApplication: it is
// given the offscreen platform, so no display is needed.
int runWithoutDisplay(int &argc, char *argv[], const CommandLine &commandLine)
{
    const ExportRequest &request = commandLine.exportRequest();
    const bool drawsReports = commandLine.request() == CommandLine::Request::DueReports
        || request.target == ExportRequest::Target::Report
        || (request.target == ExportRequest::Target::Quality
            && request.format == ExportRequest::Format::Pdf);
    if (!drawsReports) {
        const QCoreApplication console(argc, argv);
        return HeadlessExport().run(request);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication painter(argc, argv);
    if (commandLine.request() == CommandLine::Request::DueReports)
        return DueReports().run();
    return HeadlessExport().run(request);
}

} // namespace

int main(int argc, char *argv[])
{
    // The per-user settings and files are those of "rimscan-viewer", however
    // the executable is named: ~/.config/rimscan-viewer/rimscan.ini and
    // ~/.local/share/rimscan-viewer/ (no organisation folder).
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RIMSCAN_VERSION));
    if (const std::optional<CommandLine> console = readWithoutDisplay(argc, argv)) {
        if (console->request() == CommandLine::Request::Export
            || console->request() == CommandLine::Request::DueReports)
            return runWithoutDisplay(argc, argv, *console);
        return console->respond();
    }

    QApplication app(argc, argv);
    const CommandLine commandLine(app.arguments());
    if (commandLine.request() == CommandLine::Request::Export)
        return HeadlessExport().run(commandLine.exportRequest());
    if (commandLine.request() != CommandLine::Request::Window)
        return commandLine.respond();
    zrReport window;
    window.show();
    return app.exec();
}
