/*
 * Classifies a configured database path once, in the constructor, and afterwards answers from the
 * stored state. A path in the plant's address form is parsed and never looked up on disk; any
 * other path is classified by DatabaseFileCheck, with a second look when the file is missing. The
 * queries read only what was stored, so a file that changes later keeps its old answer.
 */
#include "settings/databaselocation.h"

#include "db/databasefilecheck.h"

#include <QDir>
#include <QFileInfo>

DatabaseLocation::DatabaseLocation(const QString &key, const QString &path, bool named,
                                   bool mayCreate)
    : m_key(key)
    , m_path(path)
    , m_bNamed(named)
{
    if (PlantAddress::isPlantForm(path)) {
        m_plant = PlantAddress::parse(path);
        m_state = m_plant.isValid() ? State::Plant : State::BadAddress;
    } else {
        m_state = lookAtFile(mayCreate);
    }
}

DatabaseLocation::State DatabaseLocation::lookAtFile(bool mayCreate)
{
    const DatabaseFileCheck file = DatabaseFileCheck::of(m_path);
    switch (file.kind()) {
    case DatabaseFileCheck::Kind::Missing:
        return lookAtMissingFile(mayCreate);
    case DatabaseFileCheck::Kind::Folder:
        return State::Folder;
    case DatabaseFileCheck::Kind::NotAFile:
        return State::NotAFile;
    case DatabaseFileCheck::Kind::Unreadable:
        m_readError = file.readError();
        return State::Unreadable;
    case DatabaseFileCheck::Kind::NotDatabase:
        return State::NotDatabase;
    case DatabaseFileCheck::Kind::Database:
        break;
    }
    // Only the Database kind gets here; write permission alone then separates Ready from ReadOnly.
    return QFileInfo(m_path).isWritable() ? State::Ready : State::ReadOnly;
}

// A file is made only in a folder that exists, and never through a link
// that names nothing.
DatabaseLocation::State DatabaseLocation::lookAtMissingFile(bool mayCreate) const
{
    const QFileInfo info(m_path);
    // The folder is the file's immediate parent: for /data/new/x.db without /data/new the state is
    // Missing, even with mayCreate.
    if (!mayCreate || info.isSymLink() || !info.absoluteDir().exists())
        return State::Missing;
    return State::ToCreate;
}

bool DatabaseLocation::mayOpen() const
{
    // Plant is left out too, although it is no problem: it names a server, not a file to open.
    return m_state == State::Ready || m_state == State::ReadOnly || m_state == State::ToCreate;
}

bool DatabaseLocation::isNoDatabase() const
{
    return m_state == State::BadAddress || m_state == State::Folder || m_state == State::NotAFile
        || m_state == State::Unreadable || m_state == State::NotDatabase;
}

QString DatabaseLocation::problem() const
{
    const QString setting = m_key + QLatin1Char('=') + QDir::toNativeSeparators(m_path);
    switch (m_state) {
    case State::Ready:
    case State::ToCreate:
    case State::Plant:
        return QString();
    case State::BadAddress:
        return tr("%1：%2").arg(m_key, m_plant.error());
    case State::ReadOnly:
        return tr("%1：文件只能读取，以只读方式打开，不做任何修改").arg(setting);
    case State::Missing:
        // A missing default file gives an empty text, so a caller that must report it has to check
        // state().
        return m_bNamed ? tr("%1：文件不存在，也不会新建").arg(setting) : QString();
    case State::Folder:
        return tr("%1：这是一个文件夹，不是数据库文件").arg(setting);
    case State::NotAFile:
        return tr("%1：这不是普通文件（设备、管道或套接字），不能作为数据库读取").arg(setting);
    case State::Unreadable:
        return tr("%1：文件无法读取（%2）").arg(setting, m_readError);
    case State::NotDatabase:
        return tr("%1：文件不是数据库文件").arg(setting);
    }
    return QString();
}
