#pragma once

#include "db/shiftinfo.h"

#include <QMap>
#include <QString>

#include <optional>

class QSqlQuery;

// The shift tables the plant holds, each line's as its file now at the
// line's path has it (the line's latest generation). A line's own shifts
// are offered for it; over all lines, the shifts that every line has with
// the same name and hours, since a shift of some lines only, or of other
// hours on another line, names no one stretch of the day for all of them.
class PlantShifts
{
public:
    PlantShifts() = default;

    // The statement that reads every line's shifts, a line without any
    // as one row without a shift.
    static QString statement();
    static PlantShifts read(QSqlQuery &rows);

    // The shifts of `line`, or of every line for none.
    ShiftMap ofLine(const std::optional<QString> &line) const;

private:
    static bool sameHours(const ShiftInfo &first, const ShiftInfo &second);

    QMap<QString, ShiftMap> m_lines;
};
