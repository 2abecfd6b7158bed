#pragma once

#include <QString>

#include <sys/types.h>

// What stands at a path: its kind and, for a file, what tells it from
// another file at the same path and whether it has been written since. A
// file deleted and written anew, or replaced by a copy, is another file; a
// symbolic link stands for the file it points to.
class FileIdentity
{
public:
    enum class Kind { Missing, RegularFile, Folder, Other };

    FileIdentity() = default;
    static FileIdentity of(const QString &path);

    Kind kind() const { return m_kind; }
    // Both name one file (the same device and inode), written since or not.
    bool isSameFileAs(const FileIdentity &other) const;
    // The same file, not written between the two looks.
    bool isSameVersionAs(const FileIdentity &other) const;
    // What names the file beyond this process (its device and inode), as
    // text a program can store and compare with isSameFileAs()'s meaning.
    QString fileKey() const;

private:
    Kind m_kind = Kind::Missing;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
    qint64 m_size = 0;
};
