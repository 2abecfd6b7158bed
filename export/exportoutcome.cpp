#include "export/exportoutcome.h"

#include <QCoreApplication>

namespace ExportOutcome {

Job::Outcome of(bool written, const Job &job)
{
    if (written)
        return Job::Outcome::Done;
    return job.isCancelRequested() ? Job::Outcome::Cancelled : Job::Outcome::Failed;
}

void tell(Job::Outcome outcome,
          const std::function<void(QMessageBox::Icon icon, const QString &text)> &prompt)
{
    if (outcome == Job::Outcome::Done)
        prompt(QMessageBox::Information, QCoreApplication::translate("ExportOutcome", "数据导出完成"));
    else if (outcome == Job::Outcome::Failed)
        prompt(QMessageBox::Warning, QCoreApplication::translate("ExportOutcome", "数据导出失败"));
}

} // namespace ExportOutcome
