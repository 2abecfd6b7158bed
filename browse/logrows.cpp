#include "browse/logrows.h"

#include <QSqlQuery>

#include <algorithm>

int LogRows::append(QSqlQuery &sql)
{
    const int before = rows.size();
    while (sql.next()) {
        rows.append({sql.value(QStringLiteral("time")).toString(),
                     sql.value(QStringLiteral("message")).toString(),
                     sql.value(QStringLiteral("class"))});
        last = RecordKey(sql.value(RecordKey::StoredTime).toByteArray(),
                         sql.value(QStringLiteral("uid")).toLongLong());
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
