#pragma once

#include "jobs/job.h"

#include <QMessageBox>
#include <QString>

#include <functional>

// How an export that writes one file ends, and what the operator is told.
namespace ExportOutcome {

// The outcome of `job` once its file was written completely or not: a file
// that is on disk completely counts as written, even when the cancel came
// too late to stop it.
Job::Outcome of(bool written, const Job &job);

// Hands `prompt` the notice of an export that ended with `outcome`; a
// cancelled export says nothing. A file that could not be written
// completely is reported, never announced as done.
void tell(Job::Outcome outcome,
          const std::function<void(QMessageBox::Icon icon, const QString &text)> &prompt);

} // namespace ExportOutcome
