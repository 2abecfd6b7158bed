/*
 * Takes one stat() snapshot of a path and compares such snapshots field by field: kind, device and
 * inode tell whether it is the same file, modification time and size whether it was written since.
 */
#include "db/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

FileIdentity FileIdentity::of(const QString &path)
{
    FileIdentity identity;
    struct stat info;
    // Any failure of stat(), such as a folder that may not be searched, leaves the default
    // identity, whose kind is Missing.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return identity;
    if (S_ISREG(info.st_mode))
        identity.m_kind = Kind::RegularFile;
    else if (S_ISDIR(info.st_mode))
        identity.m_kind = Kind::Folder;
    else
        identity.m_kind = Kind::Other;
    identity.m_device = info.st_dev;
    identity.m_inode = info.st_ino;
    identity.m_modifiedSeconds = qint64(info.st_mtim.tv_sec);
    identity.m_modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
    identity.m_size = qint64(info.st_size);
    return identity;
}

bool FileIdentity::isSameFileAs(const FileIdentity &other) const
{
    // Missing matches nothing, not even another Missing, so two absent paths are not the same
    // file.
    return m_kind != Kind::Missing && m_kind == other.m_kind && m_device == other.m_device
        && m_inode == other.m_inode;
}

bool FileIdentity::isSameVersionAs(const FileIdentity &other) const
{
    return isSameFileAs(other) && m_modifiedSeconds == other.m_modifiedSeconds
        && m_modifiedNanoseconds == other.m_modifiedNanoseconds && m_size == other.m_size;
}

QString FileIdentity::fileKey() const
{
    return m_kind == Kind::Missing ? QString()
                                   : QStringLiteral("%1:%2").arg(quint64(m_device)).arg(quint64(m_inode));
}
