#include "export/exportpath.h"

#include "settings/viewersettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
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
    // A workbook cannot be appended to: it is replaced as a whole.
    const bool replaced = QFileInfo(file).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
    const QString text = replaced
        ? QCoreApplication::translate("ExportPath", "文件已存在，是否替换？")
        : QCoreApplication::translate("ExportPath", "文件已存在，统计结果将追加到文件末尾。是否继续？");
    return QMessageBox::question(parent, QCoreApplication::translate("ExportPath", "提示"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

const QString CsvFilter = QStringLiteral("CSV (*.csv)");
const QString XlsxFilter = QStringLiteral("Excel (*.xlsx)");

// The types a file of the pattern's suffix may be saved as.
QStringList nameFilters(const QString &namePattern, Workbook workbook)
{
    const QString suffix = QFileInfo(namePattern).suffix();
    if (suffix == QLatin1String("csv") && workbook == Workbook::Offered)
        return {CsvFilter, XlsxFilter};
    // Any other kind of file (a report's PDF) is offered as its own kind.
    return {QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix)};
}

// The file with the suffix of the type chosen: the other type's suffix is
// replaced, and a new name without one gets it; any other name stays as typed.
QString withSuffixOf(const QString &filter, const QString &file)
{
    if (filter != CsvFilter && filter != XlsxFilter)
        return file;
    const bool xlsx = filter == XlsxFilter;
    const QString suffix = xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    const QString other = xlsx ? QStringLiteral("csv") : QStringLiteral("xlsx");
    const QFileInfo info(file);
    if (info.suffix().compare(other, Qt::CaseInsensitive) == 0)
        return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
    if (info.suffix().isEmpty() && !info.exists())
        return file + QLatin1Char('.') + suffix;
    return file;
}

// A check box below the dialog's own fields, which Qt's own dialog has
// room for: a native one has no layout to take it.
QCheckBox *addThumbnailBox(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid)
        return nullptr;
    auto *box = new QCheckBox(QCoreApplication::translate("ExportPath", "每条记录附缩略图（仅 Excel）"),
                              &dialog);
    box->setObjectName(QStringLiteral("thumbnailBox"));
    grid->addWidget(box, grid->rowCount(), 0, 1, -1);
    return box;
}

} // namespace

QString ask(const QString &namePattern, Existing existing, Workbook workbook, bool *thumbnails)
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
    dialog.setNameFilters(nameFilters(namePattern, workbook));
    dialog.selectFile(namePattern.arg(QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
    QCheckBox *thumbnailBox = thumbnails ? addThumbnailBox(dialog) : nullptr;
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (thumbnails)
        *thumbnails = thumbnailBox && thumbnailBox->isChecked();
    const QString file = withSuffixOf(dialog.selectedNameFilter(), dialog.selectedFiles().value(0));
    rememberFolder(file);
    if (existing == Existing::Append && !confirmAppending(dialog.parentWidget(), file))
        return QString();
    return file;
}

} // namespace ExportPath
