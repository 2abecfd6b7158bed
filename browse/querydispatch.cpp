// zrReport: the six query and export buttons and the shift selection.
#include "app/zrreport.h"

void zrReport::onCheckButton()
{
}

void zrReport::SlotCombox(int)
{
}

QString zrReport::historySql()
{
    return QString();
}
