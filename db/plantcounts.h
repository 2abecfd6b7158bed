#pragma once

#include "db/boundstatement.h"
#include "db/period.h"

#include <QString>

#include <optional>

class ProductionCounts;
class QSqlQuery;

// The statement that counts a period's production records of the plant per
// model and per hour, of one line or of all lines (the absence of a line).
// Without a shift, the days the period holds whole come from the plant's
// per-day roll-up (plant_day_counts, written with each shipped chunk); the
// partial first and last days and any shift's hours are counted from the
// rows, and the hours always are, grouped on the server. One statement, so
// that its parts see the same shipped records and the hours add up to the
// models' total. Every value is bound.
class PlantCounts
{
public:
    PlantCounts(const Period &period, const std::optional<QString> &line);

    BoundStatement statement() const;
    // The counts in the rows of an executed statement().
    static ProductionCounts read(QSqlQuery &rows);

private:
    bool hasWholeDays() const;
    // The test on the period's rows, without "WHERE".
    QString rowTest() const;
    QVariantList rowValues() const;
    BoundStatement perModel() const;
    BoundStatement perHour() const;

    Period m_period;
    std::optional<QString> m_line;
};
