#pragma once

#include "db/fileidentity.h"
#include "export/exportquery.h"
#include "export/recordchunks.h"

#include <QStringList>

class DataBaseSql;

// The chunks of an export from a line's own file (ExportQuery), read
// straight from SQLite's statements (StatementRows). An export whose file
// was replaced while it read stops: the records after that are not the ones
// its result counted.
class LineFileChunks : public RecordChunks
{
public:
    LineFileChunks(DataBaseSql &db, RecordColumns::Kind kind, const RecordSelection &selection,
                   RecordColumns::Pictures pictures);

    bool hasMore() const override { return m_bMore; }
    bool readNext(const Take &take) override;
    QString failure() const override { return m_strFailure; }
    bool namesLines() const override { return false; }

private:
    bool isReplaced() const;

    DataBaseSql &m_db;
    // The database file as it was when the export started.
    FileIdentity m_database;
    QStringList m_columns;
    ExportQuery m_Query;
    bool m_bMore = true;
    QString m_strFailure;
};
