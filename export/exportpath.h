#pragma once

#include <QString>

// Where an export is saved.
namespace ExportPath {

// Asks the operator for the file of an export, proposing `namePattern` with
// today's date ("yyyy_MM_dd") in place of %1; empty when the operator cancels.
QString ask(const QString &namePattern);

} // namespace ExportPath
