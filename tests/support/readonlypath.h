#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

// Makes a file or folder read-only for this user until it goes, as a
// read-only medium would: without write permission and, for the superuser,
// whom permissions do not stop, immutable. isReadOnly() tells whether this
// machine allowed it.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString &path)
        : m_path(path)
        , m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser
                                                      | QFile::WriteGroup | QFile::WriteOther));
        if (QFileInfo(path).isWritable())
            m_bImmutable = QProcess::execute(QStringLiteral("chattr"), {"+i", path}) == 0;
    }
    ~ReadOnlyPath()
    {
        if (m_bImmutable)
            QProcess::execute(QStringLiteral("chattr"), {"-i", m_path});
        QFile::setPermissions(m_path, m_permissions);
    }

    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    bool isReadOnly() const { return !QFileInfo(m_path).isWritable(); }

private:
    QString m_path;
    QFile::Permissions m_permissions;
    bool m_bImmutable = false;
};
