#pragma once

#include "quality/qualityrequest.h"
#include "quality/qualityresult.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

class DataBaseSql;
class JobContext;
class QSqlError;
class QualityTally;
class RecordDatabase;
class StatisticsRollup;

// A quality run, the work of a job on the quality page's job thread: reads
// the request's records through the job's database and gathers them into
// subgroups and NG shares. From a line's file in time slices, so that the
// station is held off only briefly however long the period, the days that
// are over from the per-day roll-up where there is one (QualityDays); from
// the plant in chunks of the line's order (PlantQualityRecords). It fails
// with the reason when the records cannot be read.
class QualityData
{
    Q_DECLARE_TR_FUNCTIONS(QualityData)
public:
    // `rollup` may be null: every record is then read from the database. The
    // plant is never rolled up by the viewer.
    explicit QualityData(const QualityRequest &request,
                         std::shared_ptr<StatisticsRollup> rollup = nullptr);

    QualityResult operator()(JobContext &context);

private:
    using Progress = std::function<void()>;

    bool readLineFile(DataBaseSql &db, QualityTally &tally, const Progress &progress,
                      QSqlError &error) const;
    bool readPlant(RecordDatabase &db, QualityTally &tally, const Progress &progress,
                   QSqlError &error) const;

    QualityRequest m_request;
    std::shared_ptr<StatisticsRollup> m_pRollup;
};
