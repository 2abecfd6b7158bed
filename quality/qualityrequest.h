#pragma once

#include "db/period.h"
#include "db/recordselection.h"
#include "quality/qualitymeasure.h"
#include "quality/tolerance.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QString>

#include <optional>

// What the quality page reads: one model's measure over a period (with its
// shift's hours), in subgroups of an hour or of a number of records, the
// model's tolerance for it, and the match score under which a record counts
// as poorly recognised. The NG share is read over all models. Over the
// plant, of one line or of all lines (no line).
class QualityRequest
{
public:
    static constexpr double DefaultScoreThreshold = 80;

    QualityRequest() = default;
    QualityRequest(const Period &period, const QString &model, const QualityMeasure &measure)
        : m_period(period)
        , m_model(model)
        , m_measure(measure)
    {
    }

    const Period &period() const { return m_period; }
    const QString &model() const { return m_model; }
    const QualityMeasure &measure() const { return m_measure; }
    // 0: a subgroup per hour.
    int subgroupSize() const { return m_nSubgroupSize; }
    void setSubgroupSize(int records) { m_nSubgroupSize = records; }
    // In % of the match score, as it is shown.
    double scoreThreshold() const { return m_scoreThreshold; }
    void setScoreThreshold(double percent) { m_scoreThreshold = percent; }
    const Tolerance &tolerance() const { return m_tolerance; }
    void setTolerance(const Tolerance &tolerance) { m_tolerance = tolerance; }
    const std::optional<QString> &line() const { return m_line; }
    void setLine(const std::optional<QString> &line) { m_line = line; }

    // What a heading names of the line read: "产线:A " over the plant's line
    // A, as the statistics page's title names it; empty for all lines.
    QString lineCaption() const
    {
        return m_line ? QCoreApplication::translate("StatisticsPage", "产线:%1 ").arg(*m_line)
                      : QString();
    }

    // The model's records.
    RecordSelection selection() const { return RecordSelection::production(m_period, m_model); }

private:
    Period m_period;
    QString m_model;
    QualityMeasure m_measure;
    int m_nSubgroupSize = 0;
    double m_scoreThreshold = DefaultScoreThreshold;
    Tolerance m_tolerance;
    std::optional<QString> m_line;
};

Q_DECLARE_METATYPE(QualityRequest)
