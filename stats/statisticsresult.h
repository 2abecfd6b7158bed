#pragma once

#include "db/productioncounts.h"

#include <QMap>
#include <QString>

// The answer of a statistics run: the counts per model and per hour, whose
// total is the sum of the model rows.
class StatisticsResult
{
public:
    StatisticsResult() = default;
    explicit StatisticsResult(const ProductionCounts &counts)
        : m_counts(counts)
    {
    }

    const ProductionCounts &counts() const { return m_counts; }
    qint64 total() const { return m_counts.total(); }
    // The records per model, as the statistics table takes them.
    QMap<QString, int> perModel() const
    {
        QMap<QString, int> table;
        for (auto it = m_counts.perModel().cbegin(); it != m_counts.perModel().cend(); ++it)
            table.insert(it.key(), int(it.value()));
        return table;
    }
private:
    ProductionCounts m_counts;
};
