// zrReport: the retention clean-up passes.
#include "app/zrreport.h"

void zrReport::handleResults(QString)
{
}
