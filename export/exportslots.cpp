// zrReport: the end of an export and the statistics CSV file.
#include "app/zrreport.h"

void zrReport::onSaveCSVDone(int)
{
    emit sgFinish();
}

bool zrReport::writeCountCsv(QString, QMap<QString, int> &)
{
    return false;
}

void zrReport::exportHistory()
{
}

void zrReport::exportLog()
{
}

void zrReport::exportCount()
{
}
