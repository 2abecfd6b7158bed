/*
 * Shows new alarms in a status bar as a short-lived coloured line and as a running count on a
 * badge. show() adds to the count; a click on the badge resets it and hands on the time held since
 * the count last left zero. The bar's messageChanged signal brings the earlier style back, so line
 * and badge end independently.
 */
#include "app/alarmnotice.h"

#include "db/timetext.h"

#include <QPushButton>
#include <QStatusBar>

namespace {

// An alarm stands in the status bar this long.
constexpr int AlarmNoticeMs = 10000;

const QString AlarmStyle = QStringLiteral(
    "QStatusBar { background-color: rgb(220, 40, 40); color: white; font-weight: bold; }");
const QString BadgeStyle = QStringLiteral(
    "QPushButton { background-color: rgb(220, 40, 40); color: white; font-weight: bold;"
    " border-radius: 4px; padding: 2px 8px; }");

} // namespace

AlarmNotice::AlarmNotice(QStatusBar *bar)
    : QObject(bar)
    , m_pBar(bar)
    , m_pBadge(new QPushButton(bar))
    , m_strBarStyle(bar->styleSheet())
{
    m_pBadge->setObjectName(QStringLiteral("alarmBadge"));
    m_pBadge->setStyleSheet(BadgeStyle);
    m_pBadge->setToolTip(tr("点击查看这些报警并确认"));
    m_pBar->addPermanentWidget(m_pBadge);
    showBadge();
    connect(m_pBar, &QStatusBar::messageChanged, this, &AlarmNotice::onMessageChanged);
    connect(m_pBadge, &QPushButton::clicked, this, &AlarmNotice::acknowledge);
}

void AlarmNotice::show(const QString &message, int count, const QString &firstTime)
{
    // Stored before showMessage(), which emits messageChanged at once: onMessageChanged() must
    // find its own text here, or it would take the alarm colours off again.
    m_strShown = tr("新报警：%1").arg(message.simplified());
    m_pBar->setStyleSheet(AlarmStyle);
    m_pBar->showMessage(m_strShown, AlarmNoticeMs);
    // Only the first batch after a zero count sets the time: batches of 2 and then 3 give a count
    // of 5 with the first batch's time.
    if (m_nUnacknowledged == 0) {
        m_since = QDateTime::fromString(firstTime, TimeText::format());
        // A stamp out of the stored form: the alarms of the day it was noticed.
        if (!m_since.isValid())
            m_since = QDateTime(QDate::currentDate(), QTime(0, 0));
    }
    m_nUnacknowledged += count;
    showBadge();
}

void AlarmNotice::acknowledge()
{
    if (m_nUnacknowledged == 0)
        return;
    m_nUnacknowledged = 0;
    showBadge();
    emit acknowledged(m_since);
}

void AlarmNotice::showBadge()
{
    m_pBadge->setText(tr("未确认报警：%1").arg(m_nUnacknowledged));
    m_pBadge->setVisible(m_nUnacknowledged > 0);
}

void AlarmNotice::onMessageChanged(const QString &text)
{
    if (text == m_strShown)
        return;
    m_strShown.clear();
    m_pBar->setStyleSheet(m_strBarStyle);
}
