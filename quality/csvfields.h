#pragma once

#include <QString>
#include <QStringList>

// The fields of one line of a CSV file as the project's CSV writer writes
// them: separated by ",", a field in double quotes where it holds a comma or
// a quote (a quote inside doubled), and a leading apostrophe before text a
// spreadsheet would take for a formula, which is taken off again.
class CsvFields
{
public:
    // False for a line whose quotes do not close.
    static bool split(const QString &line, QStringList &fields);

private:
    static QString unguarded(const QString &field);
};
