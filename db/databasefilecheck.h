#pragma once

#include <QString>

// What a path holds, as far as reading it as an SQLite database goes: looked
// at without opening it through SQLite, which would take a device for a
// database and make a missing file. A symbolic link is judged by what it
// names.
class DatabaseFileCheck
{
public:
    enum class Kind {
        Missing,      // nothing at the path
        Folder,       // a folder
        NotAFile,     // a device, a pipe or a socket
        Unreadable,   // a file that cannot be read
        NotDatabase,  // a file whose first bytes are not a database's
        Database,     // a database file, or an empty file (an empty database)
    };

    static DatabaseFileCheck of(const QString &path);

    Kind kind() const { return m_kind; }
    // Why the file could not be read, when it is Unreadable.
    QString readError() const { return m_readError; }

private:
    explicit DatabaseFileCheck(Kind kind, const QString &readError = QString());

    Kind m_kind;
    QString m_readError;
};
