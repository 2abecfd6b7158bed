#pragma once

#include <QMap>
#include <QSqlError>
#include <QString>
#include <QVariantMap>

#include <functional>

class DataBaseSql;
class ProductionCounts;
class QSqlQuery;

// Reads over the period of a query-condition map in time slices, each slice
// a statement of its own that holds the database's read lock only briefly,
// so that the inspection station can write between them however long the
// period is. The slices' results add up to exactly those of one statement
// over the whole period.
//
// A slice's length follows what the one before cost (its own work, not its
// wait for a lock), aiming at a few tens of milliseconds a statement. A
// period whose bounds are not both "yyyy-MM-dd hh:mm:ss" texts, start before
// end, is read by one statement.
class PeriodSlices
{
public:
    // Whether the period holds the records stamped at its end ("time2").
    enum class End { Included, Excluded };

    // `condition`: a production (Type 1, 2, 4) or log (Type 3) query-condition map.
    PeriodSlices(DataBaseSql &db, const QVariantMap &condition, End end = End::Included);

    // The number of records the condition selects; false when a statement
    // failed or the thread was asked to stop.
    bool count(qint64 &total);
    // The records of `condition` counted in slices of its period, or, for
    // an empty condition, by the one statement `countSql`; a failure's
    // error goes to `error`.
    static int countRecords(DataBaseSql &db, const QString &countSql,
                            const QVariantMap &condition, QSqlError &error);
    // The production records' counts per model and per hour, added into
    // `counts`. After each slice `counted`, if given, hears how many records
    // have been counted so far.
    bool countPerModel(ProductionCounts &counts,
                       const std::function<void(qint64 counted)> &counted = {});
    // The same counts as rows of model, hour and records, each handed to
    // `add`; `sliceDone`, if given, is called after each slice.
    using CountRow = std::function<void(const QString &model, const QString &hour, qint64 records)>;
    bool countPerModel(const CountRow &add, const std::function<void()> &sliceDone = {});
    // The error of the slice that failed.
    QSqlError lastError() const { return m_error; }

private:
    using Statement = std::function<QString(const QString &period)>;
    // Reads a slice's rows; the error of reading them, invalid when none.
    using Rows = std::function<QSqlError(QSqlQuery &rows)>;

    // Runs `statement` once a slice, the slice's period test filled in, and
    // hands each slice's rows to `take`.
    bool forEachSlice(const Statement &statement, const Rows &take);
    bool runSlice(const QString &sql, const Rows &take);
    // The test of the period's last bound.
    QString endTest(const QString &endText) const;

    DataBaseSql &m_db;
    QVariantMap m_condition;
    End m_end;
    QSqlError m_error;
};
