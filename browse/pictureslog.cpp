/*
 * Defines a logging category that passes only warnings and worse unless configured otherwise.
 */
#include "browse/pictureslog.h"

Q_LOGGING_CATEGORY(picturesLog, "rimscan.pictures", QtWarningMsg)
