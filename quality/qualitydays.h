#pragma once

#include "db/daymark.h"
#include "db/periodslices.h"
#include "quality/measureday.h"
#include "quality/qualityrequest.h"
#include "quality/qualitytally.h"
#include "stats/dayrollup.h"

#include <QDate>
#include <QMap>
#include <QSqlError>

#include <functional>

class DataBaseSql;

// Reads a quality run's records into its tally as reading every record
// would. With subgroups of an hour and no shift, each day before today that
// the period holds whole comes from the roll-up where it holds the day's
// counts and the model's readings of the measure (a warm year reads no row
// of those days); the other such days are read from the database and
// stored, their readings with their counts, once the run is over. The roll-up's rules of
// trust are the statistics': a day gone stale by records added to it, by
// the viewer's clean-up or by a change in place found by its check is not
// there. The rest of the period (today, partial days, a shift, subgroups of
// a number of records) is read from the database in slices.
class QualityDays
{
public:
    // `rollup` may be null: every record is then read from the database.
    // Days from `today` on are never rolled up.
    QualityDays(DataBaseSql &db, DayRollup *rollup, const QualityRequest &request,
                const QDate &today);
    QualityDays(const QualityDays &) = delete;
    QualityDays &operator=(const QualityDays &) = delete;

    // Reads the model's records and every model's counts per hour into
    // `tally`; `progress`, if given, is called after each slice or day.
    // False when a statement failed or the thread was asked to stop.
    bool read(QualityTally &tally, const std::function<void()> &progress = {});
    // After read(): stores the days read again in the roll-up, in one
    // write; a file that cannot be written leaves the next run to read them
    // again.
    void keepReadAgain();
    QSqlError lastError() const { return m_error; }

    // The readings of `model`'s `measure` on the days from `first` to
    // `last`, read from the database into `days`; `each`, if given, hears
    // every record as it is read, `progress` after each slice. False, with
    // the statement's error in `error`, when a statement failed or the
    // thread was asked to stop.
    using Each = std::function<void(const QualityTally::Record &record)>;
    static bool readDays(DataBaseSql &db, const QString &model, const QualityMeasure &measure,
                         const QDate &first, const QDate &last, QMap<QDate, MeasureDay> &days,
                         QSqlError &error, const Each &each = {},
                         const std::function<void()> &progress = {});

private:
    bool planWholeDays();
    bool takeStored(const QDate &first, const QDate &last);
    bool readStretch(const Period &period, PeriodSlices::End end);
    bool readWholeDays();
    bool isStored(const QDate &day) const;
    void replay(const QDate &day);
    bool readAgain(const QDate &first, const QDate &last);
    bool countAgain(const QDate &first, const QDate &last);
    void addShares(const DayRollup::Day &day);
    void addStoredShares(const QDate &day);
    void keepReadings(const QDate &day, const MeasureDay &readings);

    DataBaseSql &m_db;
    DayRollup *m_rollup;
    QualityRequest m_request;
    QDate m_today;
    QualityTally *m_tally = nullptr;
    std::function<void()> m_progress;
    // The whole days taken from or stored in the roll-up; invalid for none.
    QDate m_first;
    QDate m_last;
    // The stored days' counts per model and hour, and their NG records per hour.
    QMap<QDate, DayRollup::Day> m_stored;
    QMap<QDate, QMap<QString, qint64>> m_storedNg;
    QMap<QDate, MeasureDay> m_readings;
    // What read() read again, to be stored.
    QMap<QDate, DayRollup::Day> m_newDays;
    QMap<QDate, QByteArray> m_newReadings;
    QSqlError m_error;
};
