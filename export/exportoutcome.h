#pragma once

#include "jobs/job.h"

#include <QMessageBox>
#include <QString>

#include <functional>

// How an export that writes one file ends, and what the operator is told.
namespace ExportOutcome {

// Hands `prompt` the notice of an export to `path` that ended with
// `outcome`; a cancelled export says nothing. A file that could not be
// written completely is reported with `reason` (ExportFailure), never
// announced as done.
void tell(Job::Outcome outcome, const QString &path,
          const std::function<void(QMessageBox::Icon icon, const QString &text)> &prompt,
          const QString &reason = QString());

// The notice of a completed export: it names the file, as a link that opens
// the file's folder.
QString doneText(const QString &path);
// The notice of a failed export, with its reason where it is known.
QString failedText(const QString &reason);

} // namespace ExportOutcome
