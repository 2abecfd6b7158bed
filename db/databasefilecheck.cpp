/*
 * Classifies a path by its file type first and its leading bytes last, so that only a regular file
 * is ever opened.
 */
#include "db/databasefilecheck.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The first bytes of every SQLite database file that is not empty.
const QByteArray DatabaseHeader("SQLite format 3", 16);

} // namespace

DatabaseFileCheck::DatabaseFileCheck(Kind kind, const QString &readError)
    : m_kind(kind)
    , m_readError(readError)
{
}

DatabaseFileCheck DatabaseFileCheck::of(const QString &path)
{
    const QFileInfo info(path);
    // A symbolic link whose target is gone also counts as missing.
    if (!info.exists())
        return DatabaseFileCheck(Kind::Missing);
    if (info.isDir())
        return DatabaseFileCheck(Kind::Folder);
    if (!info.isFile())
        return DatabaseFileCheck(Kind::NotAFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseFileCheck(Kind::Unreadable, file.errorString());
    const QByteArray header = file.read(DatabaseHeader.size());
    // A file of 1 to 15 bytes yields a shorter header, which cannot match and makes it
    // NotDatabase.
    if (!header.isEmpty() && header != DatabaseHeader)
        return DatabaseFileCheck(Kind::NotDatabase);
    return DatabaseFileCheck(Kind::Database);
}
