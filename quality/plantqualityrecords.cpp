/*
 * Feeds a tally from the plant's database in two passes: first the readings, line by line and
 * chunk by chunk, then the hourly NG shares. Every statement goes through run(), which hands the
 * open query to a reader and keeps the last error. The first failure ends read() with false, and
 * what was added by then stays in the tally. read() sets m_tally and m_progress before the steps
 * that use them.
 */
#include "quality/plantqualityrecords.h"

#include "db/recorddatabase.h"
#include "quality/measurevalue.h"
#include "quality/qualitytally.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Positions in the rows of the PlantReadings statements; they must follow the order of the columns
// selected there.
enum Column { TimeColumn, ValueColumn, ScoreColumn };

} // namespace

PlantQualityRecords::PlantQualityRecords(RecordDatabase &db, const QualityRequest &request,
                                         int chunkRecords)
    : m_db(db)
    , m_request(request)
    , m_statements(request.period(), request.model(), request.measure().column())
    , m_nChunkRecords(chunkRecords)
{
}

bool PlantQualityRecords::read(QualityTally &tally, const std::function<void()> &progress)
{
    m_tally = &tally;
    m_progress = progress;
    QStringList lines;
    // A request for one line needs no query for the names.
    if (m_request.line())
        lines << *m_request.line();
    else if (!readLines(lines))
        return false;
    for (const QString &line : qAsConst(lines)) {
        if (!readLine(line))
            return false;
    }
    return readShares();
}

// In the order of their names, as the plant's order puts them.
bool PlantQualityRecords::readLines(QStringList &lines)
{
    return run({PlantRecords::linesStatement(), {}}, [&lines](QSqlQuery &rows) {
        while (rows.next())
            lines << rows.value(0).toString();
    });
}

// Each chunk continues after the last record of the one before; a chunk
// that is not full is the line's last.
bool PlantQualityRecords::readLine(const QString &line)
{
    BoundStatement chunk = m_statements.firstChunk(line, m_nChunkRecords);
    for (;;) {
        int records = 0;
        PlantRecords::Key last;
        const bool read = run(chunk, [&](QSqlQuery &rows) {
            while (rows.next()) {
                add(rows);
                ++records;
            }
            // After the loop the query stands past its last row, where no values can be read, so
            // it is moved back to take the key.
            if (records > 0 && rows.last())
                last = PlantRecords::keyOf(rows);
        });
        if (!read)
            return false;
        // Called for the line's last chunk too, even when that one is empty.
        if (m_progress)
            m_progress();
        // With chunks of 20000, a line of 45000 records ends at the third chunk, which has 5000.
        // One of exactly 40000 needs a third, empty chunk to show its end.
        if (records < m_nChunkRecords)
            return true;
        chunk = m_statements.chunkAfter(last, m_nChunkRecords);
    }
}

void PlantQualityRecords::add(const QSqlQuery &row)
{
    // The tally is given a view into these bytes, so they must live until add() returns.
    const QByteArray time = row.value(TimeColumn).toString().toUtf8();
    // The key counts on from line to line and is not set back by another read().
    m_tally->add({std::string_view(time.constData(), size_t(time.size())), m_nextKey++,
                  MeasureValue::of(row.value(ValueColumn)),
                  QualityTally::percentOf(MeasureValue::of(row.value(ScoreColumn)))});
}

bool PlantQualityRecords::readShares()
{
    return run(m_statements.hourShares(m_request.line()), [this](QSqlQuery &hours) {
        while (hours.next())
            m_tally->addShare(hours.value(0).toString(), hours.value(1).toLongLong(),
                              hours.value(2).toLongLong());
    });
}

bool PlantQualityRecords::run(const BoundStatement &statement,
                              const std::function<void(QSqlQuery &)> &read)
{
    return m_db.runPrepared(statement.text, statement.values, [&](QSqlQuery &query) {
        if (query.isActive())
            read(query);
        // Taken after the rows are read, so that an error while fetching them is kept as well.
        // Each statement overwrites the one before.
        m_error = query.lastError();
    });
}
