#include "export/exportquery.h"

ExportQuery::ExportQuery(const RecordSelection &selection)
    : m_selection(selection)
    , m_bNewestFirst(selection.records() == RecordSelection::Records::Log)
{
}

BoundStatement ExportQuery::chunkStatement(const QStringList &columns, int limit) const
{
    const QString order = m_bNewestFirst ? QStringLiteral("time desc, uid desc")
                                         : QStringLiteral("time, uid");
    // The continuation bound comes first, so that the index scan starts
    // at it rather than at the start of the period.
    QString condition = m_selection.condition();
    QVariantList values = m_selection.boundValues();
    if (m_bContinued) {
        condition = keyCondition() + QStringLiteral(" and ") + condition;
        values = m_last.boundValues() + values;
    }
    // The time's own bytes come last: they carry the chunk's boundary exactly,
    // whatever the stored text holds (bytes that are not UTF-8, NUL).
    const QStringList selected = QStringList{QStringLiteral("uid"), QStringLiteral("time")} + columns
        + QStringList{QStringLiteral("cast(time as blob)")};
    // One substitution pass, so that no text is taken for a marker.
    return {QStringLiteral("select %1 from %2 where %3 order by %4 limit ?")
                .arg(selected.join(QLatin1Char(',')), m_selection.table(), condition, order),
            values << limit};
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
    return m_bNewestFirst ? m_last.rowsBeforeCondition() : m_last.rowsAfterCondition();
}
