#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A password file of a test's own, named by PGPASSFILE while this object
// lives; the variable's former value comes back when it goes.
class PasswordFile
{
public:
    // `lines` in the file's form, host:port:database:user:password.
    explicit PasswordFile(const QString &lines);
    ~PasswordFile();

    PasswordFile(const PasswordFile &) = delete;
    PasswordFile &operator=(const PasswordFile &) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_kept;
};
