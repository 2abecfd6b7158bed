#include "browse/linefilelive.h"

#include "browse/recordcount.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "jobs/jobcontext.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

LineFileLive::LineFileLive(const DataBaseSql &file)
    : m_file(file)
{
}

// The thread's kept connection would read a deleted file on as if nothing
// had happened: a file gone from its path ends following.
LiveSource::LookWork LineFileLive::look(const Followed &followed, const QVariant &mark) const
{
    if (!QFileInfo::exists(m_file.databasePath())) {
        return [](JobContext &context) {
            context.fail(ReadFailure::describe(QSqlError(QString(), QString(),
                                                         QSqlError::ConnectionError,
                                                         QString::number(SQLITE_CANTOPEN))));
            return Look();
        };
    }
    return [statement = lookStatement(followed, mark), mark](JobContext &context) {
        return read(context, statement, mark);
    };
}

// A line's file holds one line: there is no line to choose.
LiveSource::Count LineFileLive::count(const RecordSelection &selection,
                                      const std::optional<QString> &) const
{
    return RecordCount::counted(selection);
}

// The same two texts at every look, so each is prepared once on the thread's
// connection.
BoundStatement LineFileLive::lookStatement(const Followed &followed, const QVariant &mark)
{
    const QString table = followed.result.table();
    if (!followed.notice || !mark.isValid())
        return {QStringLiteral("select max(uid), null, 0, null from %1").arg(table), {}};
    const QString besides = followed.notice->conditionBesidesBounds();
    const QString newRows = QStringLiteral("from %1 where uid > ?%2")
                                .arg(table, besides.isEmpty() ? QString()
                                                              : QStringLiteral(" and ") + besides);
    const QString statement =
        QStringLiteral("select max(uid), (select %1 %2 order by uid desc limit 1), "
                       "(select count(*) %2), (select time %2 order by uid limit 1) from %3")
            .arg(followed.noticeColumn, newRows, table);
    const QVariantList values = QVariantList{mark} << followed.notice->valuesBesidesBounds();
    return {statement, values + values + values};
}

LiveSource::Look LineFileLive::read(JobContext &context, const BoundStatement &statement,
                                    const QVariant &mark)
{
    Look look;
    QSqlQuery rows = context.database()->fetchDetached(statement.text, statement.values);
    if (rows.lastError().isValid()) {
        context.fail(ReadFailure::describe(rows.lastError()));
        return look;
    }
    // The aggregate always gives one row.
    rows.next();
    const qint64 key = rows.value(0).toLongLong();
    look.mark = key;
    look.added = !mark.isValid() || key != mark.toLongLong();
    look.notice = rows.value(1).toString();
    look.noticed = rows.value(2).toInt();
    look.firstTime = rows.value(3).toString();
    return look;
}
