#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// rimscan-ship run by a test or benchmark: its settings file in a folder of
// its own (the plant's address, the lines by name and path, further plant
// settings), and the program run once or left following.
class ShipperRun
{
public:
    ShipperRun(const QString &address, const QMap<QString, QString> &lines,
               const QMap<QString, QString> &plantSettings = {});
    ~ShipperRun();

    QString settingsPath() const;
    // Runs `rimscan-ship --once`; its exit code (-1 when it crashed or hung)
    // and what it wrote on stderr.
    int once(QString *errors = nullptr) const;
    // Starts `rimscan-ship` following the lines.
    void startFollowing();
    // Kills the following shipper at once, as a power cut would.
    void kill();
    bool isFollowing() const { return m_process.state() != QProcess::NotRunning; }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};
