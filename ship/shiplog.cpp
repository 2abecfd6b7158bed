/*
 * Defines the shipper's logging category, silent below warnings unless logging rules enable more.
 */
#include "ship/shiplog.h"

Q_LOGGING_CATEGORY(shipLog, "rimscan.ship", QtWarningMsg)
