#include "export/exportoutcome.h"

#include <QCoreApplication>

namespace ExportOutcome {

void tell(Job::Outcome outcome,
          const std::function<void(QMessageBox::Icon icon, const QString &text)> &prompt)
{
    if (outcome == Job::Outcome::Done)
        prompt(QMessageBox::Information, QCoreApplication::translate("ExportOutcome", "数据导出完成"));
    else if (outcome == Job::Outcome::Failed)
        prompt(QMessageBox::Warning, QCoreApplication::translate("ExportOutcome", "数据导出失败"));
}

} // namespace ExportOutcome
