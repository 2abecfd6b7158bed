#pragma once

#include "db/recordselection.h"
#include "db/slicetable.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlError>
#include <QString>

#include <functional>

class DataBaseSql;
class ProductionCounts;
class StatementRows;

// Reads the records of a selection in time slices of its period, each slice
// a statement of its own that holds the database's read lock only briefly,
// so that the inspection station can write between them however long the
// period is. The slices' results add up to exactly those of one statement
// over the whole period. Every value is bound; the statement is prepared
// once for all slices.
//
// Only the stretch of the period that holds records is cut in slices, so a
// period from the year 1 costs what the days with records cost. A slice's
// length follows what the one before cost (its own work, not its wait for a
// lock), aiming at a few tens of milliseconds a statement. A period that
// does not start before it ends is read by one statement.
class PeriodSlices
{
public:
    // Whether the period holds the records stamped at its end.
    enum class End { Included, Excluded };

    PeriodSlices(DataBaseSql &db, const RecordSelection &selection, End end = End::Included);

    // The number of records the selection holds; false when a statement
    // failed or the thread was asked to stop.
    bool count(qint64 &total);
    // The production records' counts per model and per hour, added into
    // `counts`. After each slice `counted`, if given, hears how many records
    // have been counted so far.
    bool countPerModel(ProductionCounts &counts,
                       const std::function<void(qint64 counted)> &counted = {});
    // The same counts as rows of model, hour and records, each handed to
    // `add`; `sliceDone`, if given, is called after each slice.
    using CountRow = std::function<void(const QString &model, const QString &hour, qint64 records)>;
    bool countPerModel(const CountRow &add, const std::function<void()> &sliceDone = {});
    // Every row of `columns` of the selection's records, slice by slice,
    // handed to `take`; `sliceDone`, if given, is called after each slice.
    using RowTake = std::function<void(const StatementRows &row)>;
    bool readRows(const QString &columns, const RowTake &take,
                  const std::function<void()> &sliceDone = {});
    // From now on countPerModel() also hands `note` every record's stamp
    // that is not in the stored form "yyyy-MM-dd hh:mm:ss".
    void noteIrregularStamps(const std::function<void(const QString &stamp)> &note);
    // From now on `reached` hears after each slice how far into the period
    // the slices have read: `done` of its `all` seconds.
    using Reached = std::function<void(qint64 done, qint64 all)>;
    void reportReached(const Reached &reached);
    // From now on count() adds each slice it counts to `table`, and cuts
    // the period in slices of a few thousand records at most.
    void keepSlices(SliceTable &table);
    // The number of records, a failure's error in `error`; `reached`, if
    // given, hears how far the count has come, and `table`, if given, gets
    // the slices counted.
    static int countRecords(DataBaseSql &db, const RecordSelection &selection, QSqlError &error,
                            const Reached &reached = {}, SliceTable *table = nullptr);
    // Reads `period` from now on, the same records' other tests beside it;
    // the statements prepared so far serve it too.
    void setPeriod(const Period &period);
    // The error of the slice that failed.
    QSqlError lastError() const { return m_error; }

private:
    // Reads a slice's rows; the error of reading them, invalid when none.
    using Rows = std::function<QSqlError(QSqlQuery &rows)>;

    // Runs `columns` over each slice, the selection's other tests beside the
    // slice's bounds, and hands each slice's rows to `take`.
    bool forEachSlice(const QString &columns, const Rows &take);
    // `query` as the statement of `columns` whose upper bound is tested as `end` says.
    bool prepare(QSqlQuery &query, const QString &columns, End end);
    bool prepared(QSqlQuery &query, const QString &statement);
    bool runSlice(QSqlQuery &query, const SliceTable::Slice &slice, const Rows &take);
    // The statement of the next stamp from a bound on, and the move of
    // `from` to the day of that stamp.
    bool prepareNextStamp(QSqlQuery &query);
    bool skipToRecords(QSqlQuery &next, QDateTime &from, bool &none);
    // The longest next slice while slices are kept.
    qint64 keptLength(qint64 length) const;

    DataBaseSql &m_db;
    RecordSelection m_selection;
    End m_end;
    std::function<void(const QString &stamp)> m_irregular;
    Reached m_reached;
    SliceTable *m_table = nullptr;
    // The bounds of the slice being read.
    SliceTable::Slice m_slice;
    // The statements prepared on this thread's connection, by their text.
    QHash<QString, QSqlQuery> m_prepared;
    QSqlError m_error;
};
