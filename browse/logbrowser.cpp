// zrReport: the log page, its query, table and paging.
#include "app/zrreport.h"

QString zrReport::logSql(bool)
{
    return QString();
}

void zrReport::startLogQuery(int, QString, QString)
{
}

void zrReport::onLogButton()
{
}

void zrReport::onUpdateTableViewShowlog(QSqlQuery)
{
}

void zrReport::onResultCountlog(int nCount)
{
    m_nLogCount = nCount;
    emit sgFinish();
}

void zrReport::fillLogTable(QSqlQuery)
{
}
