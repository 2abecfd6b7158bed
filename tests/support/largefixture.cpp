/*
 * Builds two inserts whose rows SQLite generates itself from a recursive counter.
 */
#include "largefixture.h"

QStringList largeFixtureSql(int rows)
{
    // Counts from 0 to rows - 1: for 10 rows the limit is 9, so 8 still yields 9 and 9 ends it.
    const QString numbers = QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ")
                                .arg(rows - 1);
    // The + 1 keeps the modulus above 0 for fewer than 4 rows. With 1000 rows it is 251, so row
    // 251 starts again at minute 0.
    return {numbers + QStringLiteral("insert into wftable (time, model, pic) select "
                                     "datetime('2019-01-01', '+' || (i % (%1 / 4 + 1)) || ' minutes'), "
                                     "'M', zeroblob(500) from n").arg(rows),
            numbers + QStringLiteral("insert into warningtable (class, message, time) select "
                                     "(case i % 3 when 0 then '1' when 1 then '4' else '5' end), "
                                     "'alarm', datetime('2019-01-01', '+' || i || ' seconds') from n")};
}
