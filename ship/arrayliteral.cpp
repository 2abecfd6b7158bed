/*
 * Builds the text of a PostgreSQL array from one column, in row order; no rows give {}. Quoting
 * keeps commas, braces and the word NULL inside a value from being read as array syntax.
 */
#include "ship/arrayliteral.h"

QString ArrayLiteral::of(const QVector<QVariantList> &rows, int column, Kind kind)
{
    QString literal;
    literal.reserve(rows.size() * 16);
    literal += QLatin1Char('{');
    for (const QVariantList &row : rows) {
        // A size of 1 is the opening brace alone, so the first element gets no comma.
        if (literal.size() > 1)
            literal += QLatin1Char(',');
        append(literal, row.at(column), kind);
    }
    literal += QLatin1Char('}');
    return literal;
}

void ArrayLiteral::append(QString &literal, const QVariant &value, Kind kind)
{
    if (value.isNull()) {
        literal += QLatin1String("NULL");
        return;
    }
    // Bytes in bytea's hex form, whose backslash the array's quoting doubles.
    if (kind == Kind::Bytes) {
        literal += QLatin1String("\"\\\\x");
        literal += QLatin1String(value.toByteArray().toHex());
        literal += QLatin1Char('"');
        return;
    }
    literal += QLatin1Char('"');
    for (const QChar c : value.toString()) {
        // For example, a"b is written as "a\"b".
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            literal += QLatin1Char('\\');
        literal += c;
    }
    literal += QLatin1Char('"');
}
