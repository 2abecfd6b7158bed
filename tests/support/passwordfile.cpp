/*
 * Writes the given lines to a file in a temporary folder and points PGPASSFILE at it, for this
 * process and the children it starts.
 */
#include "tests/support/passwordfile.h"

#include <QFile>

PasswordFile::PasswordFile(const QString &lines)
    : m_kept(qgetenv("PGPASSFILE"))
{
    const QString path = m_folder.filePath(QStringLiteral("pgpass"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qWarning("the password file could not be written: %s", qPrintable(path));
    file.write(lines.toUtf8() + '\n');
    // Closing flushes the buffered text, so whoever opens the path next finds it complete.
    file.close();
    // libpq ignores a password file others may read.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(path));
}

PasswordFile::~PasswordFile()
{
    qputenv("PGPASSFILE", m_kept);
}
