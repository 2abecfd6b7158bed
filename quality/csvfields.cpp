/*
 * Reads a line character by character, with one flag telling whether it is inside quotes, and
 * passes each finished field through unguarded() to take off the writer's apostrophe.
 */
#include "quality/csvfields.h"

#include "export/csvwriter.h"

bool CsvFields::split(const QString &line, QStringList &fields)
{
    fields.clear();
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << unguarded(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it; an empty line thus gives one empty field.
    fields << unguarded(field);
    return !quoted;
}

// The writer's guard is an apostrophe before a formula-looking text.
QString CsvFields::unguarded(const QString &field)
{
    if (!field.startsWith(QLatin1Char('\'')))
        return field;
    // The apostrophe goes only if the rest reads as a formula, so a text that merely begins with
    // one keeps it.
    const QByteArray rest = field.mid(1).toUtf8();
    return CsvWriter::readsAsFormula(std::string_view(rest.constData(), size_t(rest.size())))
        ? field.mid(1)
        : field;
}
