// zrReport: the record image shown on double-click.
#include "app/zrreport.h"

void zrReport::onTableViewClick(QModelIndex)
{
}

void zrReport::onSlowPixmap(QSqlQuery)
{
}
