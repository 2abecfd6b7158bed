// zrReport: starting a statistics run and showing its result.
#include "app/zrreport.h"

void zrReport::startCountQuery(QString, QString)
{
}

void zrReport::handleResultsCount(QString, const QMap<QString, int> *p)
{
    delete p;
}
