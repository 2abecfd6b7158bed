#pragma once

#include <QStringList>

// The columns an export reads for each kind of record, the same for every
// file format: each chunk statement gives `uid`, `time`, then these.
namespace RecordColumns {

enum Kind { Production = 0, Log = 1 };

// Positions in a chunk's row.
enum Column {
    Uid,
    Time,
    // Production records:
    Model,
    Correlate,
    DetectTime,
    Diameter,
    Height,
    Channel,
    // Production records with their thumbnails:
    Picture,
    // Log records:
    Message = Model
};

// Whether production records are read with their pictures.
enum class Pictures { Without, With };

// The columns read after `uid` and `time`, in the order of Column.
inline QStringList read(Kind kind, Pictures pictures = Pictures::Without)
{
    if (kind == Log)
        return {QStringLiteral("message")};
    QStringList columns{QStringLiteral("model"),    QStringLiteral("correlate"),
                        QStringLiteral("detecttime"), QStringLiteral("diameter"),
                        QStringLiteral("hight"),    QStringLiteral("channel")};
    if (pictures == Pictures::With)
        columns << QStringLiteral("pic");
    return columns;
}

// Over the plant's lines together, where a chunk's row carries the record's
// line: after the columns read.
inline int lineColumn(Kind kind, Pictures pictures = Pictures::Without)
{
    return 2 + read(kind, pictures).size();
}

} // namespace RecordColumns
