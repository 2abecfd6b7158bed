#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QPushButton;
class QStatusBar;

// New alarms told in the window's status bar: the newest as one highlighted
// line for a few seconds, and a badge with the count of the alarms the
// operator has not looked at yet. Clicking the badge acknowledges them: the
// count clears and acknowledged() names the oldest one's time, so that the
// window can show them. The bar looks as before again once the line has
// gone or another message has replaced it.
class AlarmNotice : public QObject
{
    Q_OBJECT
public:
    explicit AlarmNotice(QStatusBar *bar);

    // `count` new alarms, the newest saying `message`, the oldest stamped
    // `firstTime` as stored.
    void show(const QString &message, int count, const QString &firstTime);
    int unacknowledged() const { return m_nUnacknowledged; }

signals:
    // The operator has looked at the alarms counted, the oldest stamped `since`.
    void acknowledged(const QDateTime &since);

private:
    void onMessageChanged(const QString &text);
    void acknowledge();
    void showBadge();

    QStatusBar *m_pBar = nullptr;
    QPushButton *m_pBadge = nullptr;
    QString m_strShown;
    QString m_strBarStyle;
    int m_nUnacknowledged = 0;
    QDateTime m_since;
};
