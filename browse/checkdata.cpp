#include "browse/checkdata.h"

#include "browse/resultpages.h"
#include "db/databasesql.h"
#include "db/periodslices.h"
#include "db/readfailure.h"
#include "db/stopflagwatch.h"

#include <QSqlError>
#include <QSqlQuery>

CheckData::CheckData(DataBaseSql *db, QObject *parent)
    : QObject(parent)
    , m_pDB(db)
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

qint64 CheckData::highestKey(QSqlError &error)
{
    QSqlQuery key = m_pDB->fetchDetached(QStringLiteral("select max(uid) from wftable"));
    error = key.lastError();
    return key.next() ? key.value(0).toLongLong() : 0;
}

void CheckData::run(const ProductionQuery &query)
{
    ProductionAnswer answer;
    answer.selection = query.selection;
    QSqlError error;
    const StopFlagWatch watch(*m_pDB, &m_bStop);
    emit progressText(QStringLiteral("正在获取数量"));
    const qint64 key = highestKey(error);
    if (!error.isValid()) {
        answer.selection = query.selection.upToKey(key);
        // Counted in slices of the period, so that a long period never holds
        // the station off.
        QVariantMap counting = answer.selection.conditionMap();
        counting.insert(QStringLiteral("Count"), 1);
        answer.count = PeriodSlices::countRecords(*m_pDB, m_pDB->buildQuerySql(counting), counting,
                                                  error);
    }
    // A cancelled or failed query reads no page.
    if (!m_bStop && !error.isValid())
        readFirstPage(query, answer, error);
    answer.failure = m_bStop ? QString() : ReadFailure::describe(error);
    emit answered(answer);
}

void CheckData::readFirstPage(const ProductionQuery &query, ProductionAnswer &answer,
                              QSqlError &error)
{
    emit progressText(QStringLiteral("正在获取数据"));
    QSqlQuery page = m_pDB->fetchDetached(
        ResultPages(answer.selection.conditionMap()).pageSql(0, query.pageSize));
    error = page.lastError();
    if (!error.isValid())
        answer.rows = ProductionRows::read(page);
}
