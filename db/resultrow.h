#pragma once

#include <QByteArray>
#include <QVariant>

#include <string_view>

// The current row of a statement's result, value by value, as a reader
// that writes it out (an export's file) takes it: the kind of each value,
// and the value in the form of its kind. StatementRows reads an SQLite
// statement without a QVariant; QueryRows reads any driver's query.
class ResultRow
{
public:
    enum class Kind { Integer, Real, Text, Blob, Null };

    virtual ~ResultRow() = default;

    virtual Kind kind(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // The text in UTF-8, valid until the row moves on.
    virtual std::string_view text(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;
    // The value as QSqlQuery::value() gives it.
    virtual QVariant value(int column) const = 0;
};
