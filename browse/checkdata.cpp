#include "browse/checkdata.h"

#include "browse/productionrows.h"

#include "db/conditionselection.h"
#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"
#include "db/stopflagwatch.h"

CheckData::CheckData(QObject *parent)
    : QObject(parent)
{
}

void CheckData::cancel()
{
    m_bStop = true;
}

void CheckData::resetStop()
{
    m_bStop = false;
}

void CheckData::doWork(QVariantMap m_map)
{
    QVariantMap progress{{QStringLiteral("Type"), QStringLiteral("start")}};
    emit sgShowProgress(progress);

    const QString countSql = m_map.value(QStringLiteral("SqlCount")).toString();
    const QString pageSql = m_map.value(QStringLiteral("SqlCheck")).toString();
    const int limit = m_map.value(QStringLiteral("limit")).toInt();

    QSqlQuery page;
    ProductionRows rows;
    int sum = 0;
    QSqlError error;
    if (m_pDB) {
        const StopFlagWatch watch(*m_pDB, &m_bStop);
        progress.insert(QStringLiteral("msg"), QStringLiteral("正在获取数量"));
        emit sgShowProgress(progress);
        // A count with its condition map runs in slices of the period, so that
        // a long period never holds the station off.
        const QVariantMap condition = m_map.value(QStringLiteral("CountCondition")).toMap();
        sum = condition.isEmpty()
            ? m_pDB->fetchCount(countSql, &error)
            : PeriodSlices::countRecords(*m_pDB, ConditionSelection::of(condition), error);

        // A cancelled or failed query reads no page.
        if (!m_bStop && !error.isValid()) {
            progress.insert(QStringLiteral("msg"), QStringLiteral("正在获取数据"));
            emit sgShowProgress(progress);
            page = m_pDB->fetchDetached(pageSql);
            error = page.lastError();
            if (!error.isValid()) {
                rows = ProductionRows::read(page);
                page.seek(QSql::BeforeFirstRow);
            }
        }
    }

    // Whatever else the request carries comes back with its result, so the
    // sender can tell which query an answer belongs to.
    QVariantMap result = m_map;
    result.remove(QStringLiteral("SqlCount"));
    result.remove(QStringLiteral("SqlCheck"));
    result.insert(QStringLiteral("sum"), sum);
    result.insert(QStringLiteral("nIndex"), 0);
    result.insert(QStringLiteral("limit"), limit);
    result.insert(ProductionRows::ResultKey, QVariant::fromValue(rows));
    // Why the count or the page could not be read; absent when both were, and
    // for a query stopped on purpose.
    const QString failure = m_bStop ? QString() : ReadFailure::describe(error);
    if (!failure.isEmpty())
        result.insert(QStringLiteral("error"), failure);
    progress.insert(QStringLiteral("Type"), QStringLiteral("stop"));
    emit sgShowProgress(progress);
    emit resultReady(result, page);
}
