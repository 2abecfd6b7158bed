#include "quality/qualitydata.h"

#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"
#include "quality/qualitytally.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 ProgressEveryMs = 200;

} // namespace

QualityData::QualityData(const QualityRequest &request)
    : m_request(request)
{
}

QualityResult QualityData::operator()(JobContext &context)
{
    DataBaseSql *db = context.lineFile();
    if (!db)
        return QualityResult();
    context.setText(tr("正在读取测量值..."));
    QualityTally tally(m_request);
    PeriodSlices slices(*db, m_request.selection());
    qint64 rows = 0;
    QElapsedTimer sinceReport;
    const auto report = [&] {
        if (sinceReport.isValid() && sinceReport.elapsed() < ProgressEveryMs)
            return;
        context.setProgress(0, 0, tr("已读取 %1 条记录").arg(rows));
        sinceReport.start();
    };
    const bool read = slices.readRows(
        tally.columns(),
        [&](const StatementRows &row) {
            tally.add(row);
            ++rows;
        },
        report);
    PeriodSlices shares(*db, m_request.allModels());
    const PeriodSlices::CountRow count = [&](const QString &model, const QString &hour,
                                             qint64 records) { tally.addCount(model, hour, records); };
    if (!read || !shares.countPerModel(count, report)) {
        context.fail(ReadFailure::describe((read ? shares : slices).lastError()));
        return QualityResult();
    }
    return tally.result();
}
