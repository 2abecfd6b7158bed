#include "export/exportpath.h"

#include "settings/viewersettings.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace ExportPath {

namespace {

// Room for a long file name and a dozen entries of the detail view.
constexpr int DialogWidthInLines = 36;
constexpr int DialogHeightInLines = 26;

QString startFolder()
{
    const QString last = ViewerSettings::exportFolder();
    if (QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberFolder(const QString &file)
{
    ViewerSettings::setExportFolder(QFileInfo(file).absolutePath());
}

bool confirmAppending(QWidget *parent, const QString &file)
{
    if (!QFileInfo::exists(file))
        return true;
    const QString text = QCoreApplication::translate(
        "ExportPath", "文件已存在，统计结果将追加到文件末尾。是否继续？");
    return QMessageBox::question(parent, QCoreApplication::translate("ExportPath", "提示"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

// The filter offers the files of the proposed name's kind: "PDF (*.pdf)"
// for a report, "CSV (*.csv)" for a table.
QString nameFilter(const QString &namePattern)
{
    const QString suffix = QFileInfo(namePattern).suffix().toLower();
    return QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix);
}

} // namespace

QString ask(const QString &namePattern, Existing existing)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QCoreApplication::translate("ExportPath", "另存为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    if (existing == Existing::Append)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const int line = dialog.fontMetrics().height();
    dialog.resize(line * DialogWidthInLines, line * DialogHeightInLines);
    dialog.setDirectory(startFolder());
    dialog.setNameFilter(nameFilter(namePattern));
    dialog.selectFile(namePattern.arg(QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString file = dialog.selectedFiles().value(0);
    rememberFolder(file);
    if (existing == Existing::Append && !confirmAppending(dialog.parentWidget(), file))
        return QString();
    return file;
}

} // namespace ExportPath
