/*
 * Collects query rows into a page while keeping the keys of its two outer rows in step, so that
 * one page can be filled by several queries.
 */
#include "browse/logrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

int LogRows::append(QSqlQuery &sql)
{
    const int before = rows.size();
    const int lineColumn = sql.record().indexOf(QStringLiteral("line"));
    const int generationColumn = sql.record().indexOf(QStringLiteral("generation"));
    while (sql.next()) {
        rows.append({sql.value(QStringLiteral("time")).toString(),
                     sql.value(QStringLiteral("message")).toString(),
                     sql.value(QStringLiteral("class")),
                     sql.value(QStringLiteral("uid")).toLongLong(),
                     lineColumn < 0 ? QString() : sql.value(lineColumn).toString(),
                     generationColumn < 0 ? 0 : sql.value(generationColumn).toInt()});
        last = RecordKey(sql.value(RecordKey::StoredTime).toByteArray(),
                         rows.last().uid);
        // Tested against the whole page, not this call: appending to a page that already has rows
        // moves only `last`, and `first` stays with the earliest row read.
        if (rows.size() == 1)
            first = last;
    }
    return rows.size() - before;
}

void LogRows::reverse()
{
    std::reverse(rows.begin(), rows.end());
    std::swap(first, last);
}
