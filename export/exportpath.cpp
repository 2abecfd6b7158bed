#include "export/exportpath.h"

#include <QDate>
#include <QFileDialog>

namespace ExportPath {

QString ask(const QString &namePattern)
{
    QFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setGeometry(10, 30, 300, 200);
    dialog.setDirectory(QStringLiteral("."));
    dialog.setNameFilter(QStringLiteral("Execl(*.csv)"));
    dialog.selectFile(namePattern.arg(QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace ExportPath
