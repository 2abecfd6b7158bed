// zrReport: picking a period bound in the date-time dialog.
#include "app/zrreport.h"

void zrReport::SlotEditTime()
{
}
