#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

// Sets the period of the page of type `Page` in `window` to the bounds given
// as stored texts ("yyyy-MM-dd hh:mm:ss"), as the page's date-time dialogs
// would leave it.
template <class Page>
void setPagePeriod(QWidget &window, const QString &start, const QString &end)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    window.findChild<Page *>()->showPeriod(QDateTime::fromString(start, format),
                                           QDateTime::fromString(end, format));
}
