#pragma once

#include <QDateTime>
#include <QString>

// Every time the station stores, and every bound the viewer compares with it,
// is text in this form; it sorts like the moments it stands for.
namespace TimeText {

inline QString format()
{
    return QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

inline QString of(const QDateTime &dateTime)
{
    return dateTime.toString(format());
}

} // namespace TimeText
