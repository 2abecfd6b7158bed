#pragma once

#include <QLoggingCategory>

// What the shipper ships (info) and what fails (warnings):
// QT_LOGGING_RULES="rimscan.ship.info=true" shows every chunk.
Q_DECLARE_LOGGING_CATEGORY(shipLog)
