#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

// Writes "rimscan.ini" into the working directory, where the window reads it,
// and removes it again.
class IniFile
{
public:
    explicit IniFile(const QByteArray &contents)
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }
    ~IniFile() { QFile::remove(path()); }

    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

private:
    static QString path() { return QDir::current().filePath(QStringLiteral("rimscan.ini")); }
};
