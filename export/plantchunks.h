#pragma once

#include "db/plantrecords.h"
#include "export/recordchunks.h"

#include <optional>

// The chunks of an export from the plant's database: the records of the
// same statements the pages count and page them by (PlantRecords), one line
// or all lines, each chunk continuing after the last record's key (time,
// line, generation, uid). Over all lines each row carries its line.
class PlantChunks : public RecordChunks
{
public:
    PlantChunks(RecordDatabase &db, RecordColumns::Kind kind, const RecordSelection &selection,
                const std::optional<QString> &line, RecordColumns::Pictures pictures);

    bool hasMore() const override { return m_bMore; }
    bool readNext(const Take &take) override;
    QString failure() const override { return m_strFailure; }
    bool namesLines() const override { return m_bAllLines; }

    // The records a chunk with pictures reads: the driver holds a whole
    // result in memory, so such a chunk is kept short.
    static constexpr int PictureChunkSize = 100;

private:
    RecordDatabase &m_db;
    PlantRecords m_records;
    QString m_columns;
    int m_nChunkSize;
    bool m_bAllLines;
    int m_nLineColumn;
    std::optional<PlantRecords::Key> m_last;
    bool m_bMore = true;
    QString m_strFailure;
};
