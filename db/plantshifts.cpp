/*
 * Turns the rows of one joined query into a map of shifts per line, and answers from it which
 * shifts apply to one line or to all. The caller runs the text of statement() and passes the
 * executed query to read(), which relies on that SELECT's column order. ofLine() then needs no
 * database.
 */
#include "db/plantshifts.h"

#include <QSqlQuery>
#include <QVariant>

QString PlantShifts::statement()
{
    return QStringLiteral(
        "SELECT l.line, s.name, s.uid, s.starttime, s.starttype, s.endtime, s.endtype "
        "FROM (SELECT line, max(generation) AS generation FROM plant_lines GROUP BY line) l "
        "LEFT JOIN plant_shifts s ON s.line = l.line AND s.generation = l.generation");
}

PlantShifts PlantShifts::read(QSqlQuery &rows)
{
    PlantShifts shifts;
    while (rows.next()) {
        ShiftMap &line = shifts.m_lines[rows.value(0).toString()];
        // A line without shifts comes back with NULL shift columns. Its empty map, made just
        // above, must stay: it is what leaves no shift common to all lines.
        if (rows.value(1).isNull())
            continue;
        ShiftInfo shift;
        shift.name = rows.value(1).toString();
        shift.uid = rows.value(2).toInt();
        shift.startTime = QTime::fromString(rows.value(3).toString(), Qt::ISODate);
        shift.startType = rows.value(4).toInt();
        shift.endTime = QTime::fromString(rows.value(5).toString(), Qt::ISODate);
        shift.endType = rows.value(6).toInt();
        line.insert(shift.name, shift);
    }
    return shifts;
}

bool PlantShifts::sameHours(const ShiftInfo &first, const ShiftInfo &second)
{
    return first.startTime == second.startTime && first.startType == second.startType
        && first.endTime == second.endTime && first.endType == second.endType;
}

ShiftMap PlantShifts::ofLine(const std::optional<QString> &line) const
{
    if (line)
        return m_lines.value(*line);
    if (m_lines.isEmpty())
        return ShiftMap();
    ShiftMap common = m_lines.first();
    // Each pass strikes the shifts this line lacks or times differently: A at 08:00-16:00 here and
    // 08:00-17:00 there drops out. erase() already returns the next iterator, so only a kept shift
    // advances.
    for (const ShiftMap &shifts : m_lines) {
        for (auto shift = common.begin(); shift != common.end();) {
            const auto other = shifts.constFind(shift.key());
            if (other == shifts.cend() || !sameHours(*shift, *other))
                shift = common.erase(shift);
            else
                ++shift;
        }
    }
    return common;
}
