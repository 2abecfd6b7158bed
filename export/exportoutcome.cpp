/*
 * Turns the outcome of an export into at most one notice, handed to the caller's prompt function:
 * the completed text is HTML with a link, the failed one carries the reason.
 */
#include "export/exportoutcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ExportOutcome {

void tell(Job::Outcome outcome, const QString &path,
          const std::function<void(QMessageBox::Icon icon, const QString &text)> &prompt,
          const QString &reason)
{
    if (outcome == Job::Outcome::Done)
        prompt(QMessageBox::Information, doneText(path));
    else if (outcome == Job::Outcome::Failed)
        prompt(QMessageBox::Warning, failedText(reason));
}

QString doneText(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = QUrl::fromLocalFile(file.absolutePath()).toString(QUrl::FullyEncoded);
    // The folder is percent-encoded as a URL and both parts are HTML-escaped, so a name such as
    // a&b.csv shows as it is. One arg call fills both markers, so percent signs in the URL are not
    // read as markers.
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(folder.toHtmlEscaped(),
                                  QDir::toNativeSeparators(file.absoluteFilePath()).toHtmlEscaped());
    return QStringLiteral("%1<br>%2")
        .arg(QCoreApplication::translate("ExportOutcome", "数据导出完成"), link);
}

QString failedText(const QString &reason)
{
    if (reason.isEmpty())
        return QCoreApplication::translate("ExportOutcome", "数据导出失败");
    return QCoreApplication::translate("ExportOutcome", "数据导出失败：%1").arg(reason);
}

} // namespace ExportOutcome
