#pragma once

#include "db/boundstatement.h"
#include "db/period.h"
#include "db/plantrecords.h"

#include <QString>

#include <optional>

// The statements of a quality run over the plant's production records of a
// period (with its shift's hours): one model's readings of one measure, a
// line at a time in the line's order of time, generation and uid, in chunks
// that continue after the last record read, so that each chunk is one short
// statement on the (line, model, time) index however deep it starts; and
// the records and NG records of every model per hour, of one line or of all
// lines (the absence of a line), grouped on the server. Every value is bound.
class PlantReadings
{
public:
    // `column` is the station's column of the measure (diameter, hight,
    // correlate or detecttime): a name of the program's own, never a value.
    PlantReadings(const Period &period, const QString &model, const QString &column);

    // Each row: time, value, correlate, line, generation and uid.
    // The first `size` readings of `line`, and the `size` after `key`, of its line.
    BoundStatement firstChunk(const QString &line, int size) const;
    BoundStatement chunkAfter(const PlantRecords::Key &key, int size) const;
    // Each row: an hour ("yyyy-MM-dd hh"), its records and its NG records.
    BoundStatement hourShares(const std::optional<QString> &line) const;

private:
    BoundStatement chunk(const QString &line, const QString &keyTest,
                         const QVariantList &keyValues, int size) const;

    Period m_period;
    QString m_model;
    QString m_column;
};
