// zrReport: picking a period bound in the date-time dialog.
#include "app/zrreport.h"

#include "db/timetext.h"
#include "timepick/qtimedlg.h"

#include <algorithm>

// One slot serves six buttons: the sender's object name selects the row that ties a button to the
// bound it edits and the label that shows it. A button without a row here does nothing when
// clicked.
void zrReport::SlotEditTime()
{
    struct Bound
    {
        QString button;
        QDateTime *member;
        QLabel *label;
    };
    const Bound bounds[] = {
        {QStringLiteral("pushButton_Set1_History"), &m_HistoryStart, ui.label_Time1_History},
        {QStringLiteral("pushButton_Set2_History"), &m_HistoryEnd, ui.label_Time2_History},
        {QStringLiteral("pushButton_Set1_Count"), &m_CountStart, ui.label_Time1_Count},
        {QStringLiteral("pushButton_Set2_Count"), &m_CountEnd, ui.label_Time2_Count},
        {QStringLiteral("pushButton_Set1_Warning"), &m_LogStart, ui.label_Time1_warning},
        {QStringLiteral("pushButton_Set2_Warning"), &m_LogEnd, ui.label_Time2_warning},
    };
    // sender() is null when the slot is called directly instead of through a signal, and then no
    // row can be chosen.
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
    // Reached only after OK, so a cancelled dialog leaves both the bound and its label as they
    // were.
    dialog.GetDateTime(*bound->member);
    bound->label->setText(TimeText::of(*bound->member));
}
