#include "app/zrreport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The per-user settings and files are those of "rimscan-viewer", however
    // the executable is named: ~/.config/rimscan-viewer/rimscan.ini and
    // ~/.local/share/rimscan-viewer/ (no organisation folder).
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-viewer"));
    zrReport window;
    window.show();
    return app.exec();
}
