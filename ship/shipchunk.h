#pragma once

#include "ship/copystream.h"

#include <QVariantList>
#include <QVector>

// The records of one line read for one plant transaction: production rows
// (the columns of ProductionColumns) and log rows (those of LogColumns),
// each in the order of their keys, and both encoded for the plant's COPY
// (PlantWriter::encode()).
struct ShipChunk
{
    static constexpr int ProductionColumns = 9; // uid, channel, correlate, detecttime, diameter, hight, model, pic, time
    static constexpr int LogColumns = 4;        // uid, class, message, time

    QVector<QVariantList> production;
    QVector<QVariantList> logs;
    CopyStream productionData;
    CopyStream logData;
    // Whether a table gave all the rows asked for: more is likely waiting.
    bool full = false;

    bool isEmpty() const { return production.isEmpty() && logs.isEmpty(); }
    qint64 lastUid(qint64 before) const { return production.isEmpty() ? before : production.last().first().toLongLong(); }
    qint64 lastLogUid(qint64 before) const { return logs.isEmpty() ? before : logs.last().first().toLongLong(); }
};
