/*
 * Runs the shipper as a console program: it reads the options, loads the settings and then either
 * ships once, returning that result as the exit code, or follows the lines in the event loop until
 * the shipper reports that it finished.
 */
#include "ship/shipper.h"
#include "ship/shipsettings.h"
#include "ship/shiptranslation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString SettingsName = QStringLiteral("rimscan-ship.ini");

QString settingsPath(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    // A path given by option is taken as it is, even if no such file exists. Without one, the bare
    // name is the last resort and resolves against the working directory.
    if (parser.isSet(option))
        return parser.value(option);
    const QString found = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, SettingsName);
    return found.isEmpty() ? SettingsName : found;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rimscan-ship"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RIMSCAN_VERSION));
    const ShipTranslation translation;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "把各产线的记录发送到工厂数据库"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption once(QStringLiteral("once"),
                                  QCoreApplication::translate("main", "发送现有的记录后退出"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QCoreApplication::translate("main", "设置文件（默认：配置目录中的 rimscan-ship.ini）"),
        QCoreApplication::translate("main", "文件"));
    parser.addOptions({once, settings});
    // process() ends the program itself for the help and version options and for an unknown
    // option, so nothing below runs then.
    parser.process(app);

    const ShipSettings loaded = ShipSettings::load(settingsPath(parser, settings));
    if (!loaded.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.error()));
        return 2;
    }
    Shipper shipper(loaded);
    if (parser.isSet(once))
        return shipper.shipOnce();
    // The value that finished() carries becomes what exec() returns, and so the exit code.
    QObject::connect(&shipper, &Shipper::finished, &app, &QCoreApplication::exit);
    shipper.follow();
    return app.exec();
}
