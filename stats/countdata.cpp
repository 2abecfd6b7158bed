#include "stats/countdata.h"

#include "db/conditionselection.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "db/stopflagwatch.h"
#include "stats/dayrollup.h"
#include "stats/rollupcheck.h"
#include "stats/rollupcount.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <optional>

namespace {

constexpr qint64 ProgressEveryMs = 200;
// How often a day of the roll-up is counted again while no request runs.
constexpr int RollupCheckEveryMs = CountData::RollupCheckEverySecs * 1000;

// The per-model counts as the statistics table takes them.
QMap<QString, int> perModelTable(const ProductionCounts &counts)
{
    QMap<QString, int> table;
    for (auto it = counts.perModel().cbegin(); it != counts.perModel().cend(); ++it)
        table.insert(it.key(), int(it.value()));
    return table;
}

} // namespace

CountData::CountData(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ProductionCounts>();
    qRegisterMetaType<Period>();
    // The per-model counts cross to the page in a queued signal.
    qRegisterMetaType<QMap<QString, int>>();
}

CountData::~CountData() = default;

void CountData::setRollupFile(const QString &path)
{
    m_strRollupFile = path;
}

DayRollup *CountData::rollup()
{
    if (m_strRollupFile.isEmpty())
        return nullptr;
    // Made on first use, so that its connection belongs to this thread.
    if (!m_pRollup)
        m_pRollup = std::make_unique<DayRollup>(m_strRollupFile, m_pDB->databasePath());
    if (m_pRollup->prepare())
        return m_pRollup.get();
    noteRollupUnwritable();
    return nullptr;
}

void CountData::noteRollupUnwritable()
{
    if (m_bRollupNoted)
        return;
    m_bRollupNoted = true;
    emit statusNote(tr("无法写入按日汇总文件 %1，统计直接读取数据库")
                        .arg(QDir::toNativeSeparators(m_strRollupFile)));
}

void CountData::cancel()
{
    m_bStop = true;
}

void CountData::resetStop()
{
    m_bStop = false;
}

int CountData::countRecords(const QString &countSql, RollupCount *counter, QSqlError &error)
{
    if (!counter)
        return m_pDB->fetchCount(countSql, &error);
    qint64 total = 0;
    if (!counter->count(total))
        error = counter->lastError();
    return int(total);
}

void CountData::countPerModel(const QString &modelSql, int total, QVariantMap &progress,
                              RollupCount *counter, ProductionCounts &counts, QSqlError &error)
{
    progress.insert(QStringLiteral("msg"),
                    QStringLiteral("共%1条记录，正在分类核算数据，请稍后").arg(total));
    emit sgShowProgress(progress);
    // A group counts its records; NULL models count as well, so the model
    // rows add up to the total. NULL and the empty text read as the same
    // name: their counts add up.
    if (counter) {
        // Progress a few times a second, never per slice.
        QElapsedTimer sinceReport;
        sinceReport.start();
        const auto report = [&](qint64 counted) {
            if (sinceReport.elapsed() < ProgressEveryMs)
                return;
            emit countProgress(counted, total);
            sinceReport.restart();
        };
        if (!counter->countPerModel(counts, report))
            error = counter->lastError();
    } else {
        QSqlQuery groups;
        m_pDB->execSql(QStringLiteral("select model,count(*) from (%1) GROUP BY model ;").arg(modelSql),
                       groups);
        while (groups.next())
            counts.add(groups.value(0).toString(), QString(), groups.value(1).toLongLong());
        error = groups.lastError();
    }
    emit sgShowMsg(QStringLiteral("统计完成"));
}

void CountData::doWork(QVariantMap m_Map)
{
    const QVariantMap condition = m_Map.value(QStringLiteral("Condition")).toMap();
    std::optional<RecordSelection> selection;
    if (!condition.isEmpty())
        selection = ConditionSelection::of(condition);
    count(selection, m_Map.value(QStringLiteral("SqlCount")).toString(),
          m_Map.value(QStringLiteral("SqlCheck")).toString());
}

void CountData::countPeriod(const Period &period)
{
    count(RecordSelection::production(period), QString(), QString());
}

// A selection is counted in slices, its days that are over taken from the
// roll-up where there is one; without one the two statements run as they are.
void CountData::count(const std::optional<RecordSelection> &selection, const QString &countSql,
                      const QString &modelSql)
{
    QVariantMap progress{{QStringLiteral("Type"), QStringLiteral("start")}};
    emit sgShowProgress(progress);
    if (!m_pDB) {
        finishRun(std::nullopt, progress);
        return;
    }
    startRollupChecks();
    const StopFlagWatch watch(*m_pDB, &m_bStop);
    progress.insert(QStringLiteral("msg"), QStringLiteral("正在获取数量..."));
    emit sgShowProgress(progress);
    std::optional<RollupCount> counter;
    if (selection)
        counter.emplace(*m_pDB, rollup(), *selection, QDate::currentDate());
    RollupCount *const slices = counter ? &*counter : nullptr;
    QSqlError error;
    ProductionCounts counts;
    // The first count only measures the progress; the answer is what the
    // classification counted, so that its total is the sum of its rows
    // whatever the station wrote between the two.
    const int total = countRecords(countSql, slices, error);
    // A cancelled run does not classify; its answer is dropped.
    if (!m_bStop && !error.isValid())
        countPerModel(modelSql, total, progress, slices, counts, error);
    // A run that could not read its counts says why, and gives no counts.
    const QString failure = m_bStop ? QString() : ReadFailure::describe(error);
    if (!failure.isEmpty()) {
        counts = ProductionCounts();
        emit failed(failure);
    } else if (!m_bStop) {
        emit countsReady(counts);
    }
    finishRun(m_bStop || !failure.isEmpty() ? std::nullopt : std::optional(counts), progress);
    // The answer is out before the days counted again are written down for
    // the next request.
    if (!counter)
        return;
    counter->keepRecounted();
    if (counter->storeFailed())
        noteRollupUnwritable();
}

void CountData::finishRun(const std::optional<ProductionCounts> &counts, QVariantMap &progress)
{
    progress.insert(QStringLiteral("Type"), QStringLiteral("stop"));
    emit sgShowProgress(progress);
    const ProductionCounts shown = counts.value_or(ProductionCounts());
    emit resultReady(counts ? QString::number(shown.total()) : QString(), perModelTable(shown));
}

// Between requests the stored days are counted again one at a time, so that
// records changed in place reach the roll-up within a bounded time.
void CountData::startRollupChecks()
{
    if (m_pCheckTimer || m_strRollupFile.isEmpty())
        return;
    m_pCheckTimer = new QTimer(this);
    m_pCheckTimer->setInterval(RollupCheckEveryMs);
    connect(m_pCheckTimer, &QTimer::timeout, this, &CountData::checkRollup);
    m_pCheckTimer->start();
}

void CountData::checkRollup()
{
    if (!m_pDB || !m_pRollup || !m_pRollup->prepare())
        return;
    const StopFlagWatch watch(*m_pDB, &m_bStop);
    RollupCheck(*m_pDB, *m_pRollup).checkNext();
}
