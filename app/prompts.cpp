// zrReport: the prompt box, the blocking wait and the progress protocol.
#include "app/zrreport.h"

#include "app/appicons.h"

#include <QEventLoop>
#include <QPushButton>

namespace {

// The waiting bar moves a step every 50 ms and starts again after 150 steps.
constexpr int WaitStepMs = 50;
constexpr int WaitSteps = 150;

} // namespace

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

void zrReport::waitForFinish(QString title)
{
    WaitingDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowIcon(AppIcons::dialog());
    dialog.setWindowTitle(title);
    dialog.startWaiting(WaitStepMs, WaitSteps);
    dialog.show();
    QEventLoop loop;
    connect(this, SIGNAL(sgFinish()), &loop, SLOT(quit()));
    loop.exec();
}

void zrReport::onProgressForTsk(QVariantMap m_map)
{
    const QString type = m_map.value(QStringLiteral("Type")).toString();
    if (type != QLatin1String("start")) {
        m_WaitingDlg.stopWaiting();
        m_WaitingDlg.hide();
        return;
    }
    const QString title = m_map.contains(QStringLiteral("msg"))
        ? m_map.value(QStringLiteral("msg")).toString()
        : tr("正在查询数据");
    m_WaitingDlg.setWindowTitle(title);
    m_WaitingDlg.startWaiting(WaitStepMs, WaitSteps);
    m_WaitingDlg.show();
}

void zrReport::onShowMsg()
{
    showPrompt(QMessageBox::Information, tr("提示"), tr("操作已生效"), 0);
}
