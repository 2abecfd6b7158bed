#pragma once

#include "settings/viewersettings.h"

#include <QDir>
#include <QString>

// The window's warnings about its database file, as the operator reads them.
namespace DatabaseNotice {

// A query finds no file at `path`: the warning names the settings file in
// use and its `database=` key.
inline QString missing(const QString &path)
{
    return QStringLiteral("找不到数据库文件：%1。请检查设置文件 %2 中的 database= 是否写明了站点的数据库")
        .arg(path, QDir::toNativeSeparators(ViewerSettings::locate()));
}

} // namespace DatabaseNotice
