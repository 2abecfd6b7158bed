#pragma once

#include "db/daymark.h"
#include "db/periodslices.h"
#include "db/recordselection.h"
#include "stats/dayrollup.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QVector>

#include <functional>
#include <optional>

class DataBaseSql;
class ProductionCounts;

// Counts a statistics period's production records per model and hour: each
// day that is over, holds records and lies wholly inside the period comes
// from the roll-up unless records were added to it since it was stored
// (found by their keys, see AddedDays), and is otherwise counted again and
// stored; a warm run reads no row of a day it takes from the roll-up; the rest (today, the partial first
// and last days, a period filtered by model) is read from the database in
// slices. With a shift, such a day gives the whole hours of the shift from
// the roll-up and the rest of the shift's hours (a bound inside an hour,
// the record stamped at the shift's last second) from the database. The
// answer is always that of counting every record.
class RollupCount
{
public:
    // `selection`: production records of a period, perhaps of one model.
    // `rollup` may be null: every record is then read from the database.
    // Days from `today` on are never rolled up.
    RollupCount(DataBaseSql &db, DayRollup *rollup, const RecordSelection &selection,
                const QDate &today);

    // The number of records the selection holds; false when a statement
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

    // The days from `first` to `last` counted again from the database, by
    // hour and model, into `fresh`, each with its mark from `marks`; a
    // stamp's hour is its first 13 characters. `counted`, if given, hears
    // after each slice how many records are counted so far.
    static bool countAgain(DataBaseSql &db, const QDate &first, const QDate &last,
                           const QMap<QDate, DayMark> &marks, QMap<QDate, DayRollup::Day> &fresh,
                           QSqlError &error, const std::function<void(qint64)> &counted = {});

    // A part of a day's time of day, in seconds from its 00:00:00, both ends
    // included.
    struct Window
    {
        int from = 0;
        int to = 0;
    };

private:
    // A stretch of the period read from the database.
    struct Stretch
    {
        RecordSelection selection;
        PeriodSlices::End end;
    };

    QDate firstWholeDay() const;
    QDate lastWholeDay() const;
    bool markWholeDays();
    bool dropAddedDays();
    bool markDays(const QDate &first, const QDate &last);
    void planStretches();
    bool isShift() const;
    bool countDays(ProductionCounts &counts, const std::function<void(qint64)> &counted);
    bool isTrusted(const QDate &day) const;
    bool recountDays(const QDate &first, const QDate &last, QMap<QDate, DayRollup::Day> &fresh,
                     const std::function<void(qint64)> &counted);
    // The shift's records of a whole day: its whole hours from `day`'s
    // counts where they can be told by hour, the rest from the database.
    bool addShiftOfDay(const QDate &date, const DayRollup::Day &day, ProductionCounts &counts);
    bool countShiftOfDays(qint64 &total);
    bool tellsHours(const DayRollup::Day &day) const;
    bool read(PeriodSlices &slices, ProductionCounts &counts,
              const std::function<void(qint64)> &counted = {});
    bool readCount(PeriodSlices &slices, qint64 &total);
    // The day's records inside the shift's hours, read from the database.
    RecordSelection shiftOfDay(const QDate &date) const;
    PeriodSlices &windowReader(const QDate &date, const Window &window);
    bool countStretches(ProductionCounts &counts, const std::function<void(qint64)> &counted);

    DataBaseSql &m_db;
    DayRollup *m_rollup;
    RecordSelection m_selection;
    QDate m_today;
    // Of the shift: the hours it holds whole and the parts of hours it holds.
    QSet<int> m_wholeHours;
    QVector<Window> m_partHours;
    std::optional<PeriodSlices> m_windows;
    // The whole days, taken from the roll-up or counted for it, by their marks.
    QMap<QDate, DayMark> m_marks;
    QMap<QDate, DayRollup::Day> m_stored;
    // The days counted again whose counts hold their marks' records.
    QMap<QDate, DayRollup::Day> m_recounted;
    // The shift's counts of the trusted days, read by count() for countPerModel().
    QMap<QDate, ProductionCounts> m_shiftDays;
    QVector<Stretch> m_stretches;
    QSqlError m_error;
    bool m_storeFailed = false;
};
