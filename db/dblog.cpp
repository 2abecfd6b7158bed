/*
 * Warnings and worse pass by default; debug and info messages do not.
 */
#include "db/dblog.h"

Q_LOGGING_CATEGORY(dbLog, "rimscan.db", QtWarningMsg)
