#pragma once

#include "db/plantrecords.h"
#include "export/plantlinecursor.h"
#include "export/recordchunks.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The chunks of an export from the plant's database, one line or all
// lines, in the pages' order (time, line, generation, uid). Each line is
// read by its own keyset (PlantLineCursor, through the statements the pages
// count and page by, PlantRecords), which the plant's index of a line's
// times serves at any depth; all lines are the lines' records merged in
// that order, each row carrying its line.
class PlantChunks : public RecordChunks
{
public:
    PlantChunks(RecordDatabase &db, RecordColumns::Kind kind, const RecordSelection &selection,
                const std::optional<QString> &line, RecordColumns::Pictures pictures);

    bool hasMore() const override { return m_bMore; }
    bool readNext(const Take &take) override;
    QString failure() const override { return m_strFailure; }
    bool namesLines() const override { return !m_line; }

    // The records a line's chunk with pictures reads: the driver holds a
    // whole result in memory, so such a chunk is kept short.
    static constexpr int PictureChunkSize = 100;

private:
    // A line's cursor, with the line's place among the lines in the
    // server's order of their names.
    struct Line
    {
        std::unique_ptr<PlantLineCursor> cursor;
        int rank = 0;
    };

    bool start();
    // The lines the plant holds, in the server's order of their names.
    bool readLines(QStringList &lines);
    // The line whose record comes next in the file's order.
    std::vector<Line>::iterator nextLine();
    bool comesBefore(const Line &line, const Line &other) const;
    bool fail(const QSqlError &error);

    RecordDatabase &m_db;
    RecordSelection m_selection;
    std::optional<QString> m_line;
    PlantRecords::Order m_order;
    QString m_columns;
    int m_nLineColumn;
    int m_nChunkSize;
    bool m_bStarted = false;
    // The lines that have records left, each standing on its next one.
    std::vector<Line> m_lines;
    bool m_bMore = true;
    QString m_strFailure;
};
