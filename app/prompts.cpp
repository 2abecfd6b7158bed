// zrReport: the prompt box.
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
    // With kind 0 OK is the only button, so Qt takes Escape for it too and the result is true;
    // with kind 1 Escape counts as Cancel and gives false.
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

// A page's notice to the operator.
void zrReport::showNotice(QMessageBox::Icon icon, const QString &text)
{
    showPrompt(icon, tr("提示"), text, 0);
}
