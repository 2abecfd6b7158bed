// zrReport: the prompt box and the progress of the long-lived workers.
#include "app/zrreport.h"

#include "resources/appicons.h"

#include <QPushButton>

bool zrReport::showPrompt(QMessageBox::Icon icon, QString title, QString text, int kind)
{
    const QMessageBox::StandardButtons buttons =
        kind == 1 ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    QMessageBox box(icon, title, text, buttons);
    box.setWindowIcon(AppIcons::dialog());
    box.button(QMessageBox::Ok)->setText(tr("确认"));
    if (QAbstractButton *cancel = box.button(QMessageBox::Cancel))
        cancel->setText(tr("取消"));
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

// A page's notice to the operator.
void zrReport::showNotice(QMessageBox::Icon icon, const QString &text)
{
    showPrompt(icon, tr("提示"), text, 0);
}

// The waiting dialog shows what the worker is doing; it hides when the job
// it follows has ended, not on the worker's "stop" map.
void zrReport::onProgressForTsk(QVariantMap m_map)
{
    if (m_map.value(QStringLiteral("Type")).toString() != QLatin1String("start"))
        return;
    m_WaitingDlg.setText(m_map.contains(QStringLiteral("msg"))
                             ? m_map.value(QStringLiteral("msg")).toString()
                             : tr("正在查询数据"));
}
