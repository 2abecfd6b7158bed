#pragma once

#include "db/recordselection.h"
#include "export/recordcolumns.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RecordDatabase;
class ResultRow;

// Where an export reads its records: a series of short statements, each
// continuing after the last record of the one before, in the order the
// file lists them (production records oldest first, log records newest
// first). A line's own file or the plant's database, chosen by the
// database's kind, as the pages choose their sources.
class RecordChunks
{
public:
    using Take = std::function<void(const ResultRow &row)>;

    // Records read by one statement of the export.
    static constexpr int ChunkSize = 1000;

    virtual ~RecordChunks() = default;

    // The chunks of the `kind` records of `selection` in `db`; over the
    // plant, of `line`, or of all lines where there is none.
    static std::unique_ptr<RecordChunks> of(RecordDatabase &db, RecordColumns::Kind kind,
                                            const RecordSelection &selection,
                                            const std::optional<QString> &line,
                                            RecordColumns::Pictures pictures);

    // Whether records may follow the ones read so far.
    virtual bool hasMore() const = 0;
    // Reads the next chunk and hands each of its rows to `take` (columns as
    // RecordColumns gives them); false when it could not be read, with
    // failure() saying why for the operator.
    virtual bool readNext(const Take &take) = 0;
    virtual QString failure() const = 0;
    // Whether the records are of several lines, each row carrying its line
    // in RecordColumns::lineColumn().
    virtual bool namesLines() const = 0;
};
