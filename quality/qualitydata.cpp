#include "quality/qualitydata.h"

#include "db/databasesql.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"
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
    DataBaseSql *db = context.lineFile();
    if (!db)
        return QualityResult();
    context.setText(tr("正在读取测量值..."));
    QualityTally tally(m_request);
    DayRollup *rollup = m_pRollup ? m_pRollup->prepared(*db) : nullptr;
    QualityDays days(*db, rollup, m_request, QDate::currentDate());
    QElapsedTimer sinceReport;
    const auto report = [&] {
        if (sinceReport.isValid() && sinceReport.elapsed() < ProgressEveryMs)
            return;
        context.setProgress(0, 0, tr("已读取 %1 条记录").arg(tally.records()));
        sinceReport.start();
    };
    if (!days.read(tally, report)) {
        context.fail(ReadFailure::describe(days.lastError()));
        return QualityResult();
    }
    days.keepReadAgain();
    return tally.result();
}
