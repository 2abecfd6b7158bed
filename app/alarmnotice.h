#pragma once

#include <QObject>
#include <QString>

class QStatusBar;

// A new alarm told in the window's status bar: one highlighted line for a
// few seconds. The bar looks as before again once the line has gone or
// another message has replaced it.
class AlarmNotice : public QObject
{
    Q_OBJECT
public:
    explicit AlarmNotice(QStatusBar *bar);

    void show(const QString &message);

private:
    void onMessageChanged(const QString &text);

    QStatusBar *m_pBar = nullptr;
    QString m_strShown;
    QString m_strBarStyle;
};
