// zrReport: the production query, its table and paging.
#include "app/zrreport.h"

void zrReport::startHistoryQuery(QString, QString, QString)
{
}

void zrReport::handleResultsHistory(QVariantMap, QSqlQuery)
{
}

void zrReport::fillHistoryTable(QSqlQuery)
{
}

void zrReport::onHistoryButton()
{
}

void zrReport::onUpdateTableViewShow(QSqlQuery)
{
}

void zrReport::onResultCount(int nCount)
{
    m_nHistoryCount = nCount;
    emit sgFinish();
}
