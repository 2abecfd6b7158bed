/*
 * Runs one quality query as a job, choosing the source by whether the context has a line's file:
 * QualityDays reads that file, PlantQualityRecords the plant. Both fill the same tally and call
 * the same throttled progress report. A failed read reports the database's description and returns
 * an empty result, so a half-filled tally is not shown.
 */
#include "quality/qualitydata.h"

#include "db/databasesql.h"
#include "jobs/jobcontext.h"
#include "quality/plantqualityrecords.h"
#include "quality/qualitydays.h"
#include "quality/qualitytally.h"
#include "stats/statisticsrollup.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 ProgressEveryMs = 200;

} // namespace

QualityData::QualityData(const QualityRequest &request, std::shared_ptr<StatisticsRollup> rollup)
    : m_request(request)
    , m_pRollup(std::move(rollup))
{
}

QualityResult QualityData::operator()(JobContext &context)
{
    RecordDatabase *db = context.database();
    if (!db)
        return QualityResult();
    context.setText(tr("正在读取测量值..."));
    QualityTally tally(m_request);
    QElapsedTimer sinceReport;
    // The timer is invalid before the first report, so the first call reports at once; later calls
    // within 200 ms of a report are dropped.
    const auto report = [&] {
        if (sinceReport.isValid() && sinceReport.elapsed() < ProgressEveryMs)
            return;
        context.setProgress(0, 0, tr("已读取 %1 条记录").arg(tally.records()));
        sinceReport.start();
    };
    QSqlError error;
    DataBaseSql *file = context.lineFile();
    const bool read = file ? readLineFile(*file, tally, report, error)
                           : readPlant(*db, tally, report, error);
    if (!read) {
        context.fail(db->describe(error));
        return QualityResult();
    }
    return tally.result();
}

bool QualityData::readLineFile(DataBaseSql &db, QualityTally &tally, const Progress &progress,
                               QSqlError &error) const
{
    DayRollup *rollup = m_pRollup ? m_pRollup->prepared(db) : nullptr;
    QualityDays days(db, rollup, m_request, QDate::currentDate());
    if (!days.read(tally, progress)) {
        error = days.lastError();
        return false;
    }
    // The tally is complete by now, so a store that fails costs the next run time and leaves this
    // result as it is.
    days.keepReadAgain();
    return true;
}

bool QualityData::readPlant(RecordDatabase &db, QualityTally &tally, const Progress &progress,
                            QSqlError &error) const
{
    PlantQualityRecords records(db, m_request);
    const bool read = records.read(tally, progress);
    error = records.lastError();
    return read;
}
