/*
 * Merges the records of one or more lines from the plant's database into one sequence in the
 * file's order. The first readNext opens a cursor for each line; from then on each step hands over
 * the record that comes first among the cursors' current rows and moves that cursor on. A line
 * leaves the list when its records run out, and the export has no more to read once the list is
 * empty. A failure is kept as text for the operator and ends the call with false.
 */
#include "export/plantchunks.h"

#include "db/recorddatabase.h"
#include "db/resultrow.h"
#include "export/exportfailure.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace {

// The file's order: production records oldest first, log records newest first.
PlantRecords::Order orderOf(RecordColumns::Kind kind)
{
    return kind == RecordColumns::Log ? PlantRecords::Order::NewestFirst
                                      : PlantRecords::Order::OldestFirst;
}

} // namespace

PlantChunks::PlantChunks(RecordDatabase &db, RecordColumns::Kind kind,
                         const RecordSelection &selection, const std::optional<QString> &line,
                         RecordColumns::Pictures pictures)
    : m_db(db)
    , m_selection(selection)
    , m_line(line)
    , m_order(orderOf(kind))
    , m_nLineColumn(RecordColumns::lineColumn(kind, pictures))
    , m_nChunkSize(pictures == RecordColumns::Pictures::With ? PictureChunkSize : ChunkSize)
{
    // The columns of a line's file, then the rest of the record's key.
    m_columns = (QStringList{QStringLiteral("uid"), QStringLiteral("time")}
                 + RecordColumns::read(kind, pictures)
                 + QStringList{QStringLiteral("line"), QStringLiteral("generation")})
                    .join(QLatin1Char(','));
}

bool PlantChunks::readNext(const Take &take)
{
    if (!m_bStarted && !start())
        return false;
    for (int rows = 0; rows < ChunkSize && !m_lines.empty(); ++rows) {
        const auto line = nextLine();
        take(line->cursor->row());
        // The cursor moves on only after take has had its row. A false result means either the end
        // of the line's records or an error, so the error is looked at before the line is dropped.
        if (!line->cursor->next(m_db)) {
            if (line->cursor->error().isValid())
                return fail(line->cursor->error());
            m_lines.erase(line);
        }
    }
    m_bMore = !m_lines.empty();
    return true;
}

// Each line's cursor is put on its first record; a line without one has
// nothing to give.
bool PlantChunks::start()
{
    // Set before anything is read, so a start that failed is not repeated by a later call.
    m_bStarted = true;
    QStringList lines;
    if (m_line)
        lines << *m_line;
    else if (!readLines(lines))
        return false;
    // The rank is the line's place in the full list, stored with the line because erasing
    // exhausted lines shifts the positions in m_lines.
    for (int rank = 0; rank < lines.size(); ++rank) {
        Line line{std::make_unique<PlantLineCursor>(m_selection, lines.at(rank), m_order,
                                                    m_columns, m_nLineColumn, m_nChunkSize),
                  rank};
        if (line.cursor->next(m_db))
            m_lines.push_back(std::move(line));
        else if (line.cursor->error().isValid())
            return fail(line.cursor->error());
    }
    return true;
}

bool PlantChunks::readLines(QStringList &lines)
{
    QSqlQuery names = m_db.fetchDetached(PlantRecords::linesStatement(), {});
    while (names.next())
        lines << names.value(0).toString();
    return !names.lastError().isValid() || fail(names.lastError());
}

std::vector<PlantChunks::Line>::iterator PlantChunks::nextLine()
{
    // Needs at least one line, which the loop in readNext checks before each call.
    return std::min_element(m_lines.begin(), m_lines.end(),
                            [this](const Line &line, const Line &other) {
                                return comesBefore(line, other);
                            });
}

// The time compares by its bytes, as the plant's "C" collation does; lines
// of one time by their names' order on the server.
bool PlantChunks::comesBefore(const Line &line, const Line &other) const
{
    const ResultRow &row = line.cursor->row();
    const ResultRow &otherRow = other.cursor->row();
    // The generation is selected right after the line, hence the column one further on.
    const auto place = [this](const ResultRow &of, int rank) {
        return std::make_tuple(of.text(RecordColumns::Time), rank,
                               of.integer(m_nLineColumn + 1), of.integer(RecordColumns::Uid));
    };
    // Newest first swaps the operands, which turns every part of the key around: at equal times,
    // rank 1 then comes before rank 0.
    return m_order == PlantRecords::Order::OldestFirst
        ? place(row, line.rank) < place(otherRow, other.rank)
        : place(otherRow, other.rank) < place(row, line.rank);
}

bool PlantChunks::fail(const QSqlError &error)
{
    m_strFailure = ExportFailure::ofPlantRead(m_db.describe(error));
    return false;
}
