// zrReport: picking a period bound in the date-time dialog.
#include "app/zrreport.h"

#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "stats/statisticspage.h"
#include "timepick/qtimedlg.h"

#include <algorithm>

// Handles the six buttons named in the table: the sender's object name selects a row, whose member
// pointer says which period bound the dialog starts from and writes back. A cancelled dialog
// leaves every bound as it was.
void zrReport::SlotEditTime()
{
    using Kind = QTimeDlg::BoundKind;
    struct Bound
    {
        QString button;
        QDateTime *member;
        Kind kind;
    };
    // The Set2 buttons edit end bounds.
    const Bound bounds[] = {
        {QStringLiteral("pushButton_Set1_History"), &m_HistoryStart, Kind::Start},
        {QStringLiteral("pushButton_Set2_History"), &m_HistoryEnd, Kind::End},
        {QStringLiteral("pushButton_Set1_Count"), &m_CountStart, Kind::Start},
        {QStringLiteral("pushButton_Set2_Count"), &m_CountEnd, Kind::End},
        {QStringLiteral("pushButton_Set1_Warning"), &m_LogStart, Kind::Start},
        {QStringLiteral("pushButton_Set2_Warning"), &m_LogEnd, Kind::End},
    };
    // sender() is null when the slot is called directly instead of through a signal.
    if (!sender())
        return;
    const QString name = sender()->objectName();
    const auto bound = std::find_if(std::begin(bounds), std::end(bounds),
                                    [&name](const Bound &b) { return b.button == name; });
    if (bound == std::end(bounds))
        return;

    QTimeDlg dialog;
    dialog.setBoundKind(bound->kind);
    dialog.SetDateTime(*bound->member);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Copied before the member is overwritten, so that confirming the dialog without a change does
    // not end live mode.
    const QDateTime before = *bound->member;
    dialog.GetDateTime(*bound->member);
    // The log end the operator has set no longer follows the clock.
    if (bound->member == &m_LogEnd) {
        m_bLogEndFollowsClock = false;
        logPage()->setEndFollowsClock(false);
    }
    if (*bound->member != before)
        stopLiveWith(bound->member);
    showPeriods();
}

// Compares addresses, not times, so two bounds that hold the same time stay distinct; the m_Count
// bounds match neither branch and stop nothing.
void zrReport::stopLiveWith(const QDateTime *bound)
{
    if (bound == &m_HistoryStart || bound == &m_HistoryEnd)
        productionPage()->stopLive();
    else if (bound == &m_LogStart || bound == &m_LogEnd)
        logPage()->stopLive();
}

// Refreshes all three pages from the members, whichever bound was edited.
void zrReport::showPeriods()
{
    productionPage()->showPeriod(m_HistoryStart, m_HistoryEnd);
    statisticsPage()->showPeriod(m_CountStart, m_CountEnd);
    logPage()->showPeriod(m_LogStart, m_LogEnd);
}
