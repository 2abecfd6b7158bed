#pragma once

#include "quality/qualityrequest.h"
#include "quality/qualityresult.h"

#include <QCoreApplication>

#include <memory>

class JobContext;
class StatisticsRollup;

// A quality run, the work of a job on the quality page's job thread: reads
// the request's records in time slices, so that the station is held off
// only briefly however long the period, the days that are over from the
// per-day roll-up where there is one (QualityDays), and gathers them into
// subgroups and NG shares. It fails with the reason when the records cannot
// be read.
class QualityData
{
    Q_DECLARE_TR_FUNCTIONS(QualityData)
public:
    // `rollup` may be null: every record is then read from the database.
    explicit QualityData(const QualityRequest &request,
                         std::shared_ptr<StatisticsRollup> rollup = nullptr);

    QualityResult operator()(JobContext &context);

private:
    QualityRequest m_request;
    std::shared_ptr<StatisticsRollup> m_pRollup;
};
