#pragma once

#include "db/boundstatement.h"
#include "db/recordkey.h"
#include "db/recordselection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The records of one export, read as a series of short statements.
//
// Each statement reads at most a given number of records in the order of the
// page's unpaged statement (through the time index: production by time then
// key, logs newest first) and continues after the last record of the one
// before, so no statement holds the database's read lock for long and the
// inspection station can write between them. Every chunk after the first
// has the same text, its values bound.
class ExportQuery
{
public:
    ExportQuery() = default;
    // The records `selection` selects: production records oldest first, log
    // records newest first.
    explicit ExportQuery(const RecordSelection &selection);

    // Statement for the next chunk of at most `limit` records. Its columns
    // are `uid`, `time`, then `columns` in the given order, then the time's
    // stored bytes.
    BoundStatement chunkStatement(const QStringList &columns, int limit) const;
    // Where a chunk of `columns` holds the time's stored bytes.
    static int timeBytesColumn(const QStringList &columns);
    // The next chunk continues after this record, given its stored time bytes.
    void continueAfter(qint64 uid, const QByteArray &timeBytes);

private:
    QString keyCondition() const;

    RecordSelection m_selection;
    bool m_bNewestFirst = false;
    bool m_bContinued = false;
    RecordKey m_last;
};
