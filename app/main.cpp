#include "app/zrreport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The per-user settings and files are those of "rimscan-viewer":
    // ~/.config/rimscan-viewer/rimscan.ini, ~/.local/share/rimscan-viewer/.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-viewer"));
    zrReport window;
    window.show();
    return app.exec();
}
