#pragma once

#include "db/recordkey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The records of one export, read as a series of short statements.
//
// Each statement reads at most a given number of records in the order of the
// page's unpaged statement (through the time index: production by time then
// key, logs newest first) and continues after the last record of the one
// before, so no statement holds the database's read lock for long and the
// inspection station can write between them.
class ExportQuery
{
public:
    ExportQuery() = default;

    // The records that a query-condition map's row statement selects
    // (`Type` 1 or 2 production records, 3 log records newest first).
    static ExportQuery fromCondition(const QVariantMap &condition);

    // Statement for the next chunk of at most `limit` records. Its columns
    // are `uid`, `time`, then `columns` in the given order, then the time's
    // stored bytes.
    QString chunkSql(const QStringList &columns, int limit) const;
    // Where a chunk of `columns` holds the time's stored bytes.
    static int timeBytesColumn(const QStringList &columns);
    // The next chunk continues after this record, given its stored time bytes.
    void continueAfter(qint64 uid, const QByteArray &timeBytes);

private:
    ExportQuery(const QString &table, const QString &condition, bool newestFirst);
    QString keyCondition() const;

    QString m_strTable;
    QString m_strCondition;
    bool m_bNewestFirst = false;
    bool m_bContinued = false;
    RecordKey m_last;
};
