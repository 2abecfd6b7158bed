/*
 * Writes an ini file in a temporary folder and runs the shipper program against it in two ways.
 * once() waits for a process of its own and reports its exit code, while startFollowing() leaves
 * m_process running until kill() or the destructor ends it.
 */
#include "shipperrun.h"

#include <QSettings>

namespace {

constexpr int OnceTimeoutMs = 300000;

} // namespace

ShipperRun::ShipperRun(const QString &address, const QMap<QString, QString> &lines,
                       const QMap<QString, QString> &plantSettings)
{
    // QSettings writes the file at the latest when this local is destroyed, at the end of the
    // constructor and so before a run can read it.
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("plant/database"), address);
    for (auto it = plantSettings.cbegin(); it != plantSettings.cend(); ++it)
        settings.setValue(QStringLiteral("plant/") + it.key(), it.value());
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        settings.setValue(QStringLiteral("lines/") + it.key(), it.value());
    m_process.setProgram(QStringLiteral(RIMSCAN_SHIP));
    m_process.setArguments({QStringLiteral("--settings"), settingsPath()});
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

ShipperRun::~ShipperRun()
{
    kill();
}

QString ShipperRun::settingsPath() const
{
    return m_folder.filePath(QStringLiteral("rimscan-ship.ini"));
}

int ShipperRun::once(QString *errors) const
{
    QProcess run;
    run.start(QStringLiteral(RIMSCAN_SHIP),
              {QStringLiteral("--once"), QStringLiteral("--settings"), settingsPath()});
    const bool ended = run.waitForFinished(OnceTimeoutMs);
    if (errors)
        *errors = QString::fromUtf8(run.readAllStandardError());
    // A timeout, a failed start and a crash leave no usable exit code, so they all give -1; stderr
    // was taken before this kill.
    if (!ended)
        run.kill();
    return ended && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

void ShipperRun::startFollowing()
{
    m_process.start();
    m_process.waitForStarted();
}

void ShipperRun::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // kill() only sends the signal; waiting keeps a shipper started next from overlapping with the
    // dying one.
    m_process.waitForFinished();
}
