/*
 * Prepares an environment for the viewer program, runs it and keeps what it wrote. run() is
 * start() followed by waitForFinished(); for runs side by side, call start() on several objects
 * first and wait for each afterwards.
 */
#include "tests/support/viewerprocess.h"

#include <QDir>

ViewerProcess::ViewerProcess(const QString &workingFolder)
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    // No display and no platform chosen: a headless run needs neither.
    m_environment.remove(QStringLiteral("DISPLAY"));
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Its messages in UTF-8, whatever the locale of the machine's tests.
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // XDG folders are meant to be absolute paths, so workingFolder should be one too.
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(workingFolder).filePath("config"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(workingFolder).filePath("data"));
    m_process.setWorkingDirectory(workingFolder);
    m_process.setProgram(QStringLiteral(RIMSCAN_VIEWER));
}

void ViewerProcess::setEnvironment(const QString &name, const QString &value)
{
    // Replaces a value set by the constructor as well, and reaches the process only at the next
    // start(), which hands over the environment.
    m_environment.insert(name, value);
}

bool ViewerProcess::run(const QStringList &arguments, int timeoutMs)
{
    start(arguments);
    return waitForFinished(timeoutMs);
}

void ViewerProcess::start(const QStringList &arguments)
{
    m_process.setProcessEnvironment(m_environment);
    m_process.setArguments(arguments);
    m_process.start();
}

bool ViewerProcess::waitForFinished(int timeoutMs)
{
    const bool finished = m_process.waitForFinished(timeoutMs);
    // Reading drains the channels, so a second wait replaces the kept texts with only what came
    // since. After a timeout they hold the output so far, and the viewer is still running.
    m_error = QString::fromUtf8(m_process.readAllStandardError());
    m_output = QString::fromUtf8(m_process.readAllStandardOutput());
    // A non-zero exit code still counts as true here; ask exitCode() for it, and only after a true
    // result.
    return finished && m_process.exitStatus() == QProcess::NormalExit;
}

int ViewerProcess::exitCode() const
{
    return m_process.exitCode();
}
