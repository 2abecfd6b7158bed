#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// One column of a chunk's rows as a PostgreSQL array literal, bound as one
// value, so that a chunk goes in through one statement (unnest of a few
// arrays) instead of a statement or a placeholder for each value. Every
// element is quoted and escaped; NULL stays NULL.
class ArrayLiteral
{
public:
    enum class Kind { Value, Bytes };

    static QString of(const QVector<QVariantList> &rows, int column, Kind kind = Kind::Value);

private:
    static void append(QString &literal, const QVariant &value, Kind kind);
};
