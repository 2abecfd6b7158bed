#include "export/exportquery.h"

#include "db/databasesql.h"

ExportQuery::ExportQuery(const QString &table, const QString &condition, bool newestFirst)
    : m_strTable(table)
    , m_strCondition(condition)
    , m_bNewestFirst(newestFirst)
{
}

ExportQuery ExportQuery::fromCondition(const QVariantMap &condition)
{
    const bool logs = condition.value(QStringLiteral("Type")).toInt() == 3;
    return ExportQuery(DataBaseSql::tableOf(condition), DataBaseSql::filterCondition(condition),
                       logs);
}

QString ExportQuery::chunkSql(const QStringList &columns, int limit) const
{
    const QString order = m_bNewestFirst ? QStringLiteral("time desc, uid desc")
                                         : QStringLiteral("time, uid");
    // The continuation bound comes first, so that the index scan starts
    // at it rather than at the start of the period.
    const QString condition = m_bContinued
        ? keyCondition() + QStringLiteral(" and ") + m_strCondition
        : m_strCondition;
    // The time's own bytes come last: they carry the chunk's boundary exactly,
    // whatever the stored text holds (bytes that are not UTF-8, NUL).
    const QStringList selected = QStringList{QStringLiteral("uid"), QStringLiteral("time")} + columns
        + QStringList{QStringLiteral("cast(time as blob)")};
    // One substitution pass, so that no literal's text is taken for a marker.
    return QStringLiteral("select %1 from %2 where %3 order by %4 limit %5")
        .arg(selected.join(QLatin1Char(',')), m_strTable, condition, order,
             QString::number(limit));
}

int ExportQuery::timeBytesColumn(const QStringList &columns)
{
    return 2 + columns.size();
}

void ExportQuery::continueAfter(qint64 uid, const QByteArray &timeBytes)
{
    m_bContinued = true;
    m_last = RecordKey(timeBytes, uid);
}

// The last record's time compares as stored: no chunk repeats or skips a record.
QString ExportQuery::keyCondition() const
{
    return m_bNewestFirst ? m_last.rowsBefore() : m_last.rowsAfter();
}
