#pragma once

#include <QLoggingCategory>

// The jobs' category, "rimscan.jobs": each job's start and end, and the
// threads ended at shutdown. Off by default.
Q_DECLARE_LOGGING_CATEGORY(jobsLog)
