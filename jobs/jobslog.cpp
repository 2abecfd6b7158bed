/*
 * Debug and info messages stay off until a logging rule enables them.
 */
#include "jobs/jobslog.h"

Q_LOGGING_CATEGORY(jobsLog, "rimscan.jobs", QtWarningMsg)
