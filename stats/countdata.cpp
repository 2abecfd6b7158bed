#include "stats/countdata.h"

#include "db/databasesql.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"
#include "stats/rollupcount.h"
#include "stats/statisticsrollup.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>

namespace {

constexpr qint64 ProgressEveryMs = 200;

} // namespace

CountData::CountData(const StatisticsRequest &request, std::shared_ptr<StatisticsRollup> rollup)
    : m_request(request)
    , m_pRollup(std::move(rollup))
{
}

StatisticsResult CountData::operator()(JobContext &context)
{
    DataBaseSql *db = context.lineFile();
    if (!db)
        return StatisticsResult();
    context.setText(tr("正在获取数量..."));
    DayRollup *rollup = m_pRollup ? m_pRollup->prepared(*db) : nullptr;
    auto counter = std::make_unique<RollupCount>(*db, rollup, m_request.selection(),
                                                 QDate::currentDate());
    // The first count only measures the progress; the answer is what the
    // classification counted, so that its total is the sum of its rows
    // whatever the station wrote between the two.
    qint64 total = 0;
    if (!counter->count(total))
        return fail(context, counter->lastError());
    context.setText(tr("共%1条记录，正在分类核算数据，请稍后").arg(total));
    // Progress at the first slice, then a few times a second, never per slice.
    QElapsedTimer sinceReport;
    const auto report = [&](qint64 counted) {
        if (sinceReport.isValid() && sinceReport.elapsed() < ProgressEveryMs)
            return;
        // The page's text, with its translation.
        context.setProgress(counted, total,
                            QCoreApplication::translate("StatisticsPage", "已分类 %1 / %2 条")
                                .arg(counted)
                                .arg(total));
        sinceReport.start();
    };
    ProductionCounts counts;
    if (!counter->countPerModel(counts, report))
        return fail(context, counter->lastError());
    if (m_pRollup)
        m_pRollup->holdRecounted(std::move(counter));
    return StatisticsResult(counts);
}

// A run that could not read its counts says why, and gives no counts; a
// stopped one ends as cancelled.
StatisticsResult CountData::fail(JobContext &context, const QSqlError &error)
{
    context.fail(ReadFailure::describe(error));
    return StatisticsResult();
}
