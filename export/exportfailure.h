#pragma once

#include <QCoreApplication>
#include <QString>

class QSqlError;

// Why an export's file was not written, told so that the operator knows
// what happened and what to do about it. Each text names the file, its
// folder or the database concerned.
class ExportFailure
{
    Q_DECLARE_TR_FUNCTIONS(ExportFailure)

public:
    // The file at `path` could not be made or written; `systemReason` is what
    // the system or the writer said. The target and its folder are looked at
    // to say which of them is wrong.
    static QString ofTarget(const QString &path, const QString &systemReason);
    // The records could not be read from the database at `databasePath`.
    static QString ofRead(const QString &databasePath, const QSqlError &error);
    // The records could not be read from the plant's database; `reason` is
    // what the failure means for the operator.
    static QString ofPlantRead(const QString &reason);
    // The database file was replaced or removed while the export read it.
    static QString ofReplacedDatabase(const QString &databasePath);
};
