#include "stats/countdata.h"

#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr qint64 ProgressEveryMs = 200;

// The per-model counts as the statistics table takes them; the receiver
// owns the map.
const QMap<QString, int> *perModelTable(const ProductionCounts &counts)
{
    auto *table = new QMap<QString, int>;
    for (auto it = counts.perModel().cbegin(); it != counts.perModel().cend(); ++it)
        table->insert(it.key(), int(it.value()));
    return table;
}

} // namespace

CountData::CountData(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ProductionCounts>();
}

void CountData::cancel()
{
    m_bStop = true;
}

void CountData::resetStop()
{
    m_bStop = false;
}

QString CountData::countPerModel(const QString &modelSql, const QVariantMap &condition, int total,
                                 QVariantMap &progress, ProductionCounts &counts,
                                 QSqlError &error)
{
    progress.insert(QStringLiteral("msg"),
                    QStringLiteral("共%1条记录，正在分类核算数据，请稍后").arg(total));
    emit sgShowProgress(progress);
    // A group counts its records; NULL models count as well, so the model
    // rows add up to the total. NULL and the empty text read as the same
    // name: their counts add up.
    if (!condition.isEmpty()) {
        // Progress a few times a second, never per slice.
        QElapsedTimer sinceReport;
        sinceReport.start();
        const auto report = [&](qint64 counted) {
            if (sinceReport.elapsed() < ProgressEveryMs)
                return;
            emit countProgress(counted, total);
            sinceReport.restart();
        };
        PeriodSlices slices(*m_pDB, condition);
        if (!slices.countPerModel(counts, report))
            error = slices.lastError();
    } else {
        QSqlQuery groups;
        m_pDB->execSql(QStringLiteral("select model,count(*) from (%1) GROUP BY model ;").arg(modelSql),
                       groups);
        while (groups.next())
            counts.add(groups.value(0).toString(), QString(), groups.value(1).toLongLong());
        error = groups.lastError();
    }
    emit sgShowMsg(QStringLiteral("统计完成"));
    return QString::number(total);
}

void CountData::doWork(QVariantMap m_Map)
{
    ProductionCounts counts;
    QString result;
    int total = 0;
    QVariantMap progress{{QStringLiteral("Type"), QStringLiteral("start")}};
    emit sgShowProgress(progress);

    const QString countSql = m_Map.value(QStringLiteral("SqlCount")).toString();
    const QString modelSql = m_Map.value(QStringLiteral("SqlCheck")).toString();
    if (m_pDB) {
        m_pDB->watchStopFlag(&m_bStop);
        progress.insert(QStringLiteral("msg"), QStringLiteral("正在获取数量..."));
        emit sgShowProgress(progress);
        const QVariantMap condition = m_Map.value(QStringLiteral("Condition")).toMap();
        QSqlError error;
        total = PeriodSlices::countRecords(*m_pDB, countSql, condition, error);
        // A cancelled run does not classify; its answer is dropped.
        if (!m_bStop && !error.isValid())
            result = countPerModel(modelSql, condition, total, progress, counts, error);
        // A run that could not read its counts says why, and gives no counts.
        const QString failure = m_bStop ? QString() : ReadFailure::describe(error);
        if (!failure.isEmpty()) {
            result.clear();
            counts = ProductionCounts();
            emit failed(failure);
        } else if (!m_bStop) {
            emit countsReady(counts);
        }
    }
    progress.insert(QStringLiteral("Type"), QStringLiteral("stop"));
    emit sgShowProgress(progress);
    emit resultReady(result, perModelTable(counts));
}
