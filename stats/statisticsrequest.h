#pragma once

#include "db/period.h"
#include "db/recordselection.h"

#include <QString>

#include <optional>

// What the statistics page asks to be counted: the production records of a
// period, narrowed to a shift's hours on each of its days, and the name of
// that shift for the results' headings; over the plant, of one line or of
// all lines (no line).
class StatisticsRequest
{
public:
    StatisticsRequest() = default;
    StatisticsRequest(const Period &period, const QString &shiftName,
                      const std::optional<QString> &line = std::nullopt)
        : m_period(period)
        , m_shiftName(shiftName)
        , m_line(line)
    {
    }

    const Period &period() const { return m_period; }
    QString shiftName() const { return m_shiftName; }
    const std::optional<QString> &line() const { return m_line; }
    RecordSelection selection() const { return RecordSelection::production(m_period); }

private:
    Period m_period;
    QString m_shiftName;
    std::optional<QString> m_line;
};
