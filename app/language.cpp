// zrReport: the interface language, applied once at start-up.
#include "app/zrreport.h"

void zrReport::applyLanguage(QString)
{
}

void zrReport::loadTranslations(QString)
{
}

void zrReport::installTranslation(QString)
{
}
