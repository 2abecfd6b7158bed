// zrReport: picking a period bound in the date-time dialog.
#include "app/zrreport.h"

#include "browse/logpage.h"
#include "browse/productionpage.h"
#include "stats/statisticspage.h"
#include "timepick/qtimedlg.h"

#include <algorithm>

void zrReport::SlotEditTime()
{
    struct Bound
    {
        QString button;
        QDateTime *member;
    };
    const Bound bounds[] = {
        {QStringLiteral("pushButton_Set1_History"), &m_HistoryStart},
        {QStringLiteral("pushButton_Set2_History"), &m_HistoryEnd},
        {QStringLiteral("pushButton_Set1_Count"), &m_CountStart},
        {QStringLiteral("pushButton_Set2_Count"), &m_CountEnd},
        {QStringLiteral("pushButton_Set1_Warning"), &m_LogStart},
        {QStringLiteral("pushButton_Set2_Warning"), &m_LogEnd},
    };
    if (!sender())
        return;
    const QString name = sender()->objectName();
    const auto bound = std::find_if(std::begin(bounds), std::end(bounds),
                                    [&name](const Bound &b) { return b.button == name; });
    if (bound == std::end(bounds))
        return;

    QTimeDlg dialog;
    dialog.SetDateTime(*bound->member);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetDateTime(*bound->member);
    showPeriods();
}

void zrReport::showPeriods()
{
    productionPage()->showPeriod(m_HistoryStart, m_HistoryEnd);
    statisticsPage()->showPeriod(m_CountStart, m_CountEnd);
    logPage()->showPeriod(m_LogStart, m_LogEnd);
}
