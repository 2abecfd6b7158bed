#pragma once

#include <QString>

// What the sqlite3 shell's `pragma integrity_check` says of the file at
// `path`: "ok" for a sound file.
QString integrityCheck(const QString &path);
