#pragma once

#include <QIcon>

// Icons compiled into the program.
namespace AppIcons {

// The icon of the viewer's prompts and dialogs.
inline QIcon dialog()
{
    return QIcon(QStringLiteral(":/image/corvan"));
}

// The main window's icon.
inline QIcon window()
{
    return QIcon(QStringLiteral(":/zrReport/Resources/Log.png"));
}

} // namespace AppIcons
