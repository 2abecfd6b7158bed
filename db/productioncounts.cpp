#include "db/productioncounts.h"

void ProductionCounts::add(const QString &model, const QString &hour, qint64 records)
{
    m_perModel[model] += records;
    if (!hour.isEmpty())
        m_perHour[hour] += records;
    m_total += records;
}
