#pragma once

#include <QLoggingCategory>

// The database layer's diagnostics: connections opened and closed, waits for
// a lock held by another process, files opened again. Off by default; turn
// them on with QT_LOGGING_RULES="rimscan.db.debug=true".
Q_DECLARE_LOGGING_CATEGORY(dbLog)
