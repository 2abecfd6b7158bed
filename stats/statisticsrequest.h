#pragma once

#include "db/period.h"
#include "db/recordselection.h"

#include <QString>

// What the statistics page asks to be counted: the production records of a
// period, narrowed to a shift's hours on each of its days, and the name of
// that shift for the results' headings.
class StatisticsRequest
{
public:
    StatisticsRequest() = default;
    StatisticsRequest(const Period &period, const QString &shiftName)
        : m_period(period)
        , m_shiftName(shiftName)
    {
    }

    const Period &period() const { return m_period; }
    QString shiftName() const { return m_shiftName; }
    RecordSelection selection() const { return RecordSelection::production(m_period); }

private:
    Period m_period;
    QString m_shiftName;
};
