#pragma once

#include <QString>
#include <QVariantList>

// A statement with positional placeholders and the values bound to them, in
// their order: what a reader runs, its values never written into its text.
struct BoundStatement
{
    QString text;
    QVariantList values;

    bool operator==(const BoundStatement &other) const
    {
        return text == other.text && values == other.values;
    }
    bool operator!=(const BoundStatement &other) const { return !(*this == other); }
};
