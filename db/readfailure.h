#pragma once

#include <QString>

class QSqlError;

// Why a statement on the detection database failed, in words for the operator.
namespace ReadFailure {

// One line: locked by another program, file missing, file damaged, or the
// driver's own text; empty for no error and for a statement stopped on
// purpose (a cancel, the window closing).
QString describe(const QSqlError &error);

// The warning that a result could not be read, with its reason.
QString warning(const QString &reason);

} // namespace ReadFailure
