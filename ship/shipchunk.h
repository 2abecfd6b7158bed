#pragma once

#include "db/shiftinfo.h"
#include "ship/copystream.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

// The records of one line for one plant transaction. The line's reader fills
// the rows: production rows (the columns of ProductionColumns) and log rows
// (those of LogColumns), each in the order of their keys. PlantWriter::encode()
// then puts them in the form the plant's transaction takes and lets the rows
// go, on the thread that read them, so that the plant's connection waits for
// no work on the rows between its statements.
struct ShipChunk
{
    static constexpr int ProductionColumns = 9; // uid, channel, correlate, detecttime, diameter, hight, model, pic, time
    static constexpr int LogColumns = 4;        // uid, class, message, time

    using DayModel = QPair<QDate, QString>;
    // An hour is a stamp's first 13 characters, "yyyy-MM-dd hh".
    using HourModel = QPair<QString, QString>;

    // As read.
    QVector<QVariantList> production;
    QVector<QVariantList> logs;
    // Whether a table gave all the rows asked for: more is likely waiting.
    bool full = false;

    // As encoded: both tables' rows for COPY, the production rows' months
    // ("yyyy-MM") and their records by day and by hour and model, and each
    // table's records and last key.
    CopyStream productionData;
    CopyStream logData;
    QSet<QString> months;
    QHash<DayModel, qint64> dayCounts;
    QHash<HourModel, qint64> hourCounts;
    int productionRecords = 0;
    int logRecords = 0;
    qint64 productionLastUid = 0;
    qint64 logLastUid = 0;

    // The line's shift table, when it differs from the one the plant holds
    // for the line's generation.
    std::optional<ShiftMap> shifts;

    // Whether the chunk holds no records (it may still hold shifts).
    bool isEmpty() const { return productionRecords == 0 && logRecords == 0; }
    int records() const { return productionRecords + logRecords; }
    qint64 lastUid(qint64 before) const { return productionRecords > 0 ? productionLastUid : before; }
    qint64 lastLogUid(qint64 before) const { return logRecords > 0 ? logLastUid : before; }
};
