#include "app/alarmnotice.h"

#include <QStatusBar>

namespace {

// An alarm stands in the status bar this long.
constexpr int AlarmNoticeMs = 10000;

const QString AlarmStyle = QStringLiteral(
    "QStatusBar { background-color: rgb(220, 40, 40); color: white; font-weight: bold; }");

} // namespace

AlarmNotice::AlarmNotice(QStatusBar *bar)
    : QObject(bar)
    , m_pBar(bar)
    , m_strBarStyle(bar->styleSheet())
{
    connect(m_pBar, &QStatusBar::messageChanged, this, &AlarmNotice::onMessageChanged);
}

void AlarmNotice::show(const QString &message)
{
    m_strShown = tr("新报警：%1").arg(message.simplified());
    m_pBar->setStyleSheet(AlarmStyle);
    m_pBar->showMessage(m_strShown, AlarmNoticeMs);
}

void AlarmNotice::onMessageChanged(const QString &text)
{
    if (text == m_strShown)
        return;
    m_strShown.clear();
    m_pBar->setStyleSheet(m_strBarStyle);
}
