#pragma once

#include "db/recordkey.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

class QSqlQuery;

// The log records of one page, read on the thread of the job that fetched
// them, with the keys of its first and last row, where the pages next to it
// continue.
class LogRows
{
public:
    struct Row
    {
        QString time;
        QString message;
        // The `class` as stored.
        QVariant logClass;
        qint64 uid = 0;
        // The plant's line and generation of the record; empty and 0 for a
        // line's own file.
        QString line;
        int generation = 0;
    };

    // Appends the remaining rows of `sql` (the columns of warningtable and
    // the stored time of RecordKey, with the plant's line and generation
    // where it has them); how many it appended.
    int append(QSqlQuery &sql);
    // Puts the rows in the reverse order, the edge keys with them.
    void reverse();

    QVector<Row> rows;
    // Default keys without rows.
    RecordKey first;
    RecordKey last;
};

Q_DECLARE_METATYPE(LogRows)
