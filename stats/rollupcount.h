#pragma once

#include "db/daymark.h"
#include "db/periodslices.h"
#include "stats/dayrollup.h"

#include <QDate>
#include <QMap>
#include <QSqlError>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <utility>

class DataBaseSql;
class ProductionCounts;

// Counts a statistics period's production records per model and hour: each
// day that is over and lies wholly inside the period comes from the roll-up
// while the database's mark of it is the one stored, and is otherwise
// counted again and stored; the rest (today, the partial first and last
// days, a period filtered by model) is read from the database in slices.
// The answer is always that of counting every record.
class RollupCount
{
public:
    // `condition`: the statistics' query-condition map. `rollup` may be
    // null: every record is then read from the database. Days from `today`
    // on are never rolled up.
    RollupCount(DataBaseSql &db, DayRollup *rollup, const QVariantMap &condition,
                const QDate &today);

    // The number of records the condition selects; false when a statement
    // failed or the thread was asked to stop.
    bool count(qint64 &total);
    // After count(): the counts per model and per hour, added into `counts`;
    // `counted`, if given, hears how many records are counted so far.
    bool countPerModel(ProductionCounts &counts,
                       const std::function<void(qint64 counted)> &counted = {});
    // After countPerModel(), once its answer is handed on: stores the days
    // counted again in the roll-up, in one write.
    void keepRecounted();
    QSqlError lastError() const { return m_error; }
    // True when days counted again could not be written to the roll-up.
    bool storeFailed() const { return m_storeFailed; }

private:
    // A stretch of the period read from the database.
    struct Stretch
    {
        QVariantMap condition;
        PeriodSlices::End end;
    };

    std::pair<QDate, QDate> wholeDays() const;
    bool markWholeDays();
    void planStretches();
    QVariantMap periodOf(const QString &start, const QString &end) const;
    bool countDays(ProductionCounts &counts, const std::function<void(qint64)> &counted);
    bool isTrusted(const QDate &day) const;
    bool recountDays(const QDate &first, const QDate &last, ProductionCounts &counts,
                     const std::function<void(qint64)> &counted);
    bool countStretches(ProductionCounts &counts, const std::function<void(qint64)> &counted);

    DataBaseSql &m_db;
    DayRollup *m_rollup;
    QVariantMap m_condition;
    QDate m_today;
    // The whole days, taken from the roll-up or counted for it, by their marks.
    QMap<QDate, DayMark> m_marks;
    QMap<QDate, DayRollup::Day> m_stored;
    // The days counted again whose counts hold their marks' records.
    QMap<QDate, DayRollup::Day> m_recounted;
    QVector<Stretch> m_stretches;
    QSqlError m_error;
    bool m_storeFailed = false;
};
