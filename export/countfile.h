#pragma once

#include "db/period.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>

// A statistics result as a file: the records per model of a period (and
// shift), with "NG" always listed and the total. A CSV file gets the result
// appended at its end; an Excel workbook is written anew, a table sheet and
// a sheet naming the period, the shift, the total and the export time.
class CountFile
{
    Q_DECLARE_TR_FUNCTIONS(CountFile)

public:
    CountFile(const Period &period, const QString &shiftName, const QMap<QString, int> &counts);

    // Writes the file in the format its name asks for; true when it is on
    // disk. A file that fails gives `reason`, when given, what went wrong
    // and what to do (ExportFailure).
    bool write(const QString &path, QString *reason = nullptr) const;

private:
    bool writeCsv(const QString &path, QString *reason) const;
    bool writeXlsx(const QString &path, QString *reason) const;
    QString heading() const;
    // The table's rows: every model, then "NG" when it counted nothing.
    QMap<QString, int> rows() const;
    int total() const;

    Period m_period;
    QString m_strShift;
    QMap<QString, int> m_counts;
};
