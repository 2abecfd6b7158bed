/*
 * Builds the operator's message for an export that left no file. For a target that could not be
 * written, the file system is looked at when the method is called, and the first obstacle found
 * picks the text. Read failures instead wrap a reason taken from the database error or passed in
 * by the caller.
 */
#include "export/exportfailure.h"

#include "db/readfailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString ExportFailure::ofTarget(const QString &path, const QString &systemReason)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (target.isDir())
        return tr("%1 是一个文件夹，不能作为导出文件。请输入文件名后重新导出。").arg(shown(path));
    if (target.exists() && !target.isFile())
        return tr("%1 不是普通文件（例如是设备）。请选择文件夹中的文件名后重新导出。")
            .arg(shown(path));
    if (!QFileInfo(folder).isDir())
        return tr("文件夹 %1 不存在。请选择已有的文件夹后重新导出。").arg(shown(folder));
    if (!QFileInfo(folder).isWritable())
        return tr("不能在文件夹 %1 中写入文件（只读或没有写入权限）。请选择其他文件夹后重新导出。")
            .arg(shown(folder));
    if (target.exists() && !target.isWritable())
        return tr("文件 %1 是只读的，不能替换。请选择其他文件名后重新导出。").arg(shown(path));
    // Reached when no check above explains the failure, so the system's own reason is shown. Both
    // values go in with one arg call, so a path containing %2 is not taken for a marker.
    return tr("写入文件 %1 时出错（%2），文件未保存。磁盘可能已满：请释放磁盘空间或选择其他位置后重新导出。")
        .arg(shown(path), systemReason);
}

QString ExportFailure::ofRead(const QString &databasePath, const QSqlError &error)
{
    const QString described = ReadFailure::describe(error);
    return tr("读取数据库 %1 时出错（%2），文件未保存。请确认数据库文件完好、没有被其他程序锁定后重新导出。")
        .arg(shown(databasePath), described.isEmpty() ? error.text() : described);
}

QString ExportFailure::ofPlantRead(const QString &reason)
{
    return tr("读取工厂数据库时出错（%1），文件未保存。请在服务器可以连接后重新导出。").arg(reason);
}

QString ExportFailure::ofReplacedDatabase(const QString &databasePath)
{
    return tr("导出期间数据库文件 %1 被替换或删除，文件未保存。请重新查询后再导出。")
        .arg(shown(databasePath));
}
