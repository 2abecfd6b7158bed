/*
 * Builds the delete statements as text; running them is left to the caller.
 */
#include "onestatementcleanup.h"

#include "db/databasesql.h"

QStringList OneStatementCleanup::statements(const QString &cutOff, int keep)
{
    QStringList all;
    if (!cutOff.isEmpty())
        all << QStringLiteral("delete from wftable where time < %1").arg(DataBaseSql::sqlLiteral(cutOff));
    if (keep < 0)
        return all;
    // SQLite reads limit -1 as no limit: with keep 2 the subquery skips the two newest rows of the
    // class and yields the others for deletion.
    for (const char *logClass : {"1", "4"}) {
        all << QStringLiteral("delete from warningtable where uid in (select uid from warningtable "
                              "where class = '%1' order by time desc, uid desc limit -1 offset %2)")
                   .arg(QLatin1String(logClass))
                   .arg(keep);
    }
    return all;
}
