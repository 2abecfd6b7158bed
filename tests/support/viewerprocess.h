#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built viewer run as a command, as a script or a timer runs it: without
// a display, in `workingFolder` (where it reads rimscan.ini), with the
// per-user settings and files in a folder of the test's.
class ViewerProcess
{
public:
    explicit ViewerProcess(const QString &workingFolder);

    // Runs the viewer with `arguments` to its end; false when it did not end.
    bool run(const QStringList &arguments, int timeoutMs = 120000);
    // Starts it without waiting, for runs side by side.
    void start(const QStringList &arguments);
    bool waitForFinished(int timeoutMs = 120000);

    int exitCode() const;
    QString standardError() const { return m_error; }
    QString standardOutput() const { return m_output; }
    void setEnvironment(const QString &name, const QString &value);

private:
    QProcess m_process;
    QProcessEnvironment m_environment;
    QString m_error;
    QString m_output;
};
