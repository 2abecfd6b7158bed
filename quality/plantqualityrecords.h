#pragma once

#include "db/plantreadings.h"
#include "quality/qualityrequest.h"

#include <QSqlError>
#include <QStringList>

#include <functional>

class QSqlQuery;
class QualityTally;
class RecordDatabase;

// Reads a quality run's records from the plant's database into its tally,
// as QualityDays reads them from a line's file: the model's readings of the
// measure, of the request's line or of every line in turn by name, in
// chunks (PlantReadings), and every model's records per hour for the NG
// share. The plant keeps its own roll-up; no file of the viewer's is kept
// for it. A reading's key in the tally is its place in the plant's order
// of time, line, generation and uid, so that subgroups of a number of
// records follow that order over all lines.
class PlantQualityRecords
{
public:
    // Records a chunk's statement reads at most, unless told otherwise.
    static constexpr int ChunkRecords = 20000;

    PlantQualityRecords(RecordDatabase &db, const QualityRequest &request,
                        int chunkRecords = ChunkRecords);

    // Reads the records into `tally`; `progress`, if given, is called after
    // each chunk. False when a statement failed or the job was stopped.
    bool read(QualityTally &tally, const std::function<void()> &progress = {});
    QSqlError lastError() const { return m_error; }

private:
    bool readLines(QStringList &lines);
    bool readLine(const QString &line);
    bool readShares();
    void add(const QSqlQuery &row);
    bool run(const BoundStatement &statement, const std::function<void(QSqlQuery &)> &read);

    RecordDatabase &m_db;
    QualityRequest m_request;
    PlantReadings m_statements;
    int m_nChunkRecords = ChunkRecords;
    QualityTally *m_tally = nullptr;
    std::function<void()> m_progress;
    qint64 m_nextKey = 0;
    QSqlError m_error;
};
