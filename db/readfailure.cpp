/*
 * Maps the SQLite result code of a failed statement to a translated line for the operator, which
 * warning() then wraps as its reason.
 */
#include "db/readfailure.h"

#include <QCoreApplication>
#include <QSqlError>

#include <sqlite3.h>

namespace ReadFailure {

QString describe(const QSqlError &error)
{
    if (!error.isValid())
        return QString();
    // An extended code such as SQLITE_BUSY_SNAPSHOT, 517 or 0x205, masks to 5 and so counts as
    // SQLITE_BUSY.
    bool numeric = false;
    // Extended result codes carry the primary code in their low byte.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (!numeric)
        return error.text();
    switch (code) {
    case SQLITE_INTERRUPT:
        return QString();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("ReadFailure", "数据库正被其他程序占用");
    case SQLITE_CANTOPEN:
        return QCoreApplication::translate("ReadFailure", "数据库文件不存在或无法打开");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QCoreApplication::translate("ReadFailure", "数据库文件已损坏");
    default:
        return error.text();
    }
}

// An empty reason still gives the full sentence, so test describe()'s result for emptiness first.
QString warning(const QString &reason)
{
    return QCoreApplication::translate("ReadFailure", "无法读取数据库：%1").arg(reason);
}

} // namespace ReadFailure
