// DetectDataDB: the retention clean-up statements.
#include "db/detectdatadb.h"

bool DetectDataDB::deleteDataBefore(QString time)
{
    database().exec(deleteSql(QStringLiteral("wftable"), QStringLiteral("time <") + sqlLiteral(time)));
    return true;
}

bool DetectDataDB::trimLogClass(int logClass, int keep)
{
    const QString table = QStringLiteral("warningtable");
    const QString counting = QStringLiteral("select count(uid) from %1 where class = '%3'")
                                 .arg(table).arg(logClass);
    const QString selecting =
        QStringLiteral("uid in(select uid from %1 where class = '%2' order by time desc "
                       "limit(select count(uid) from %3 where class = '%4') offset %5)")
            .arg(table).arg(logClass).arg(table).arg(logClass).arg(keep);
    database().exec(QStringLiteral("delete from %1 where (%2)>%3 and %4")
                        .arg(table, counting, QString::number(keep), selecting));
    return true;
}
