#pragma once

#include "db/databasesql.h"
#include "ship/shipchunk.h"
#include "ship/shipsettings.h"

#include <QCoreApplication>

// Reads one line's database for the shipper without disturbing its station:
// it never creates the file, waits for the station's lock like every
// reader, and reads in chunks whose statements each hold the lock about
// SliceClock::TargetMs, their length following what the last one cost.
class LineReader
{
    Q_DECLARE_TR_FUNCTIONS(LineReader)

public:
    LineReader(const QString &path, ShipSettings::Pictures pictures);

    // Looks at the file before a chunk: false, with the reason in error(),
    // when it is missing or no database. A file replaced since the last look
    // is opened afresh.
    bool look();
    // What names the file now (FileIdentity::fileKey()).
    QString fileKey() const;
    // The highest production key the file has ever issued.
    bool highestIssuedUid(qint64 &uid);
    // The production and log records after the given keys, one statement each.
    bool read(qint64 afterUid, qint64 afterLogUid, ShipChunk &chunk);
    // The line's shift table; false when it could not be read.
    bool readShifts(ShiftMap &shifts);
    QString error() const { return m_error; }

private:
    bool readRows(const QString &statement, qint64 after, qint64 &length, int columns,
                  QVector<QVariantList> &rows);
    QString productionStatement() const;

    DataBaseSql m_db;
    ShipSettings::Pictures m_pictures;
    qint64 m_productionLength;
    qint64 m_logLength;
    QString m_error;
};
