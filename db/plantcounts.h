#pragma once

#include "db/boundstatement.h"
#include "db/period.h"

#include <QString>

#include <optional>

class ProductionCounts;
class QSqlQuery;

// The statement that counts a period's production records of the plant per
// model and per hour, of one line or of all lines (the absence of a line).
// The hours the period (and its shift, on every day) holds from their first
// to their last second come from the plant's per-hour roll-up
// (plant_hour_counts, written with each shipped chunk, so exact by
// construction); the partial hours at the period's ends and the hours a
// shift holds partly are counted from the rows, each such hour of a day as
// one range of the time index. One statement, so that its parts
// see the same shipped records and the hours add up to the models' total.
// Every value is bound.
class PlantCounts
{
public:
    PlantCounts(const Period &period, const std::optional<QString> &line);

    BoundStatement statement() const;
    // The statement that lists the models the plant has counted records
    // of, by name, without the records that have none.
    static QString modelsStatement();
    // The counts in the rows of an executed statement().
    static ProductionCounts read(QSqlQuery &rows);

private:
    // The hours "yyyy-MM-dd hh" from the first whole hour up to, not
    // including, the hour after the last; none when the period holds no
    // whole hour of its shift.
    struct HourSpan
    {
        QString first;
        QString afterLast;
    };

    std::optional<HourSpan> wholeHours() const;
    // The test on a table's line, without "WHERE".
    QString lineTest() const;
    QVariantList lineValues() const;
    BoundStatement fromRows(const std::optional<HourSpan> &span) const;
    BoundStatement fromRollup(const HourSpan &span) const;
    // Empty when the shift holds no hour partly.
    BoundStatement fromPartialHours(const HourSpan &span) const;

    Period m_period;
    std::optional<QString> m_line;
};
