// zrReport: the prompt box, the blocking wait and the progress protocol.
#include "app/zrreport.h"

#include <QEventLoop>
#include <QIcon>
#include <QPushButton>

namespace {

const char AppIcon[] = ":/image/corvan";

} // namespace

bool zrReport::showPrompt(QMessageBox::Icon icon, QString title, QString text, int kind)
{
    const QMessageBox::StandardButtons buttons =
        kind == 1 ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    QMessageBox box(icon, title, text, buttons);
    box.setWindowIcon(QIcon(AppIcon));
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
    dialog.setWindowIcon(QIcon(AppIcon));
    dialog.setWindowTitle(title);
    dialog.startWaiting(50, 150);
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
    m_WaitingDlg.startWaiting(50, 150);
    m_WaitingDlg.show();
}

void zrReport::onShowMsg()
{
    showPrompt(QMessageBox::Information, tr("提示"), tr("操作已生效"), 0);
}
