#pragma once

#include "db/daymark.h"
#include "db/productioncounts.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class AddedDays;
class DataBaseSql;
class QSqlError;
class QSqlQuery;
class RollupDays;

// The viewer's own file of per-day production counts for days that are over,
// kept beside its settings (never in the station's database): for each day
// its index mark, its counts per model, per hour and per hour and model. A day's counts are
// trusted only while its rows add up to its mark and no record was added to
// it or deleted from it by the viewer since it was stored: the file notes
// the highest record key it accounts for (see AddedDays), and the viewer's
// clean-up forgets the days it deletes from. RollupCheck counts the stored
// days again, one at a time, to catch what other programs change or delete
// in place.
//
// Beside a day's counts the file keeps, for the quality page, the readings
// of a model's measure on that day (an opaque value to the roll-up), which
// are trusted as long as their day is and forgotten with it.
//
// The file names the version of its layout and the database it belongs to;
// a file that is missing, unreadable, of another version or of another
// database is rebuilt empty. The days' totals read once stay in memory
// (RollupDays) while no other connection writes to the file, so that a warm
// run reads none of its rows again. Every use is on the thread that called
// prepare() first (the statistics worker's).
class DayRollup
{
public:
    // The records of one model stamped in one hour ("yyyy-MM-dd hh").
    struct HourCount
    {
        QString hour;
        QString model;
        qint64 records = 0;

        bool operator==(const HourCount &other) const
        {
            return hour == other.hour && model == other.model && records == other.records;
        }
    };

    // One day as the file holds it.
    struct Day
    {
        DayMark mark;
        // Records of the day whose stamp is not in the stored form: their
        // hour tells nothing of their time of day.
        qint64 irregular = 0;
        // Per model and per hour.
        ProductionCounts counts;
        // Per hour and model, in that order; read only where asked for.
        QVector<HourCount> hours;

        // The day of `hours`, its counts added up from them.
        static Day of(const DayMark &mark, qint64 irregular, const QVector<HourCount> &hours);
        // Adds the counts of the hours `take` accepts (every hour without
        // one) into `into`.
        void addTo(ProductionCounts &into,
                   const std::function<bool(const QString &hour)> &take = {}) const;
        qint64 hoursTotal() const;
        bool operator==(const Day &other) const;
    };

    // The readings of one model's measure on one day.
    struct ReadingsKey
    {
        QDate day;
        QString model;
        QString measure;
    };

    // What days() reads of each day: its counts per model and per hour, or
    // also those per hour and model.
    enum class Detail { Totals, HourModels };

    static constexpr char FileName[] = "rimscan-rollup.db";
    // The layout of the file; a file of another version is rebuilt.
    static constexpr int Version = 4;

    // `filePath`: the roll-up file; `databasePath`: the detection database
    // whose days it holds.
    DayRollup(const QString &filePath, const QString &databasePath);
    ~DayRollup();

    DayRollup(const DayRollup &) = delete;
    DayRollup &operator=(const DayRollup &) = delete;

    // Opens the file for a request, rebuilding it when it is not a roll-up
    // of this version for the database as it is now, and writing it anew
    // when it was deleted or replaced since; false when it can be neither
    // read nor written (see errorText()).
    bool prepare();
    // The days from `first` to `last` that the file holds, their totals
    // from memory where they were read before and the file is unchanged
    // since; none, and the file rebuilt, when it cannot be read or a day's
    // rows do not add up to its count.
    QMap<QDate, Day> days(const QDate &first, const QDate &last, Detail detail = Detail::Totals);
    // Stores `days`, replacing what the file held of them, in one
    // transaction, each noted as checked now; false when the file could not
    // be written. Nothing is stored when the clean-up forgot days since
    // prepare(): the days may have been counted while it deleted from them.
    bool store(const QMap<QDate, Day> &days);
    // The records of `model` per hour ("yyyy-MM-dd hh") of each day from
    // `first` to `last` that the file holds; read after days() of them.
    QMap<QDate, QMap<QString, qint64>> hoursOf(const QString &model, const QDate &first,
                                               const QDate &last) const;
    // The readings of `model`'s `measure` that the file holds of the days
    // from `first` to `last`.
    QMap<QDate, QByteArray> readings(const QDate &first, const QDate &last, const QString &model,
                                     const QString &measure) const;
    // Stores `days` as store() does and the readings of `model`'s `measure`
    // of days the file then holds, in one transaction. Nothing is stored
    // when the clean-up forgot days, or another run noted records added to
    // days, since this one looked (forgetAddedSince()).
    bool storeReadings(const QMap<QDate, Day> &days, const QString &model, const QString &measure,
                       const QMap<QDate, QByteArray> &readings);
    // The stored readings that were read or checked longest ago; none when
    // the file holds none.
    std::optional<ReadingsKey> readingsCheckedLongestAgo() const;
    // Notes the readings of `key` as checked now.
    bool markReadingsChecked(const ReadingsKey &key);
    // Forgets the readings of `key`, which the next run reads again.
    bool removeReadings(const ReadingsKey &key);
    // The highest record key the stored days account for; -1 when none is
    // noted yet.
    qint64 highestKey() const;
    // Forgets `days`, which gained records above highestKey(), and notes
    // `highestKey`, in one write.
    bool forgetAdded(const QSet<QDate> &days, qint64 highestKey);
    // Reads the days of `db` that gained records since highestKey() into
    // `added` and forgets them (every day, when no key was known); false,
    // with the statement's error in `error`, when they could not be read. A
    // note that cannot be written leaves the file's key as it was: the next
    // run reads the same days again. Where the file holds none of the days
    // (records of today only), there is nothing to forget but the key to
    // note: that goes with this run's next write (storeReadings()), after
    // its answer, and days() leaves the days out until then.
    bool forgetAddedSince(DataBaseSql &db, AddedDays &added, QSqlError &error);
    // Forgets every stored day and notes `highestKey`.
    bool forgetEveryDay(qint64 highestKey);
    // Forgets the days up to and including `day`, from which the viewer's
    // clean-up deletes; needs no prepare(). A file that cannot be written
    // is removed, so that no forgotten day can be trusted.
    bool forgetThrough(const QDate &day);
    // The stored day that was counted or checked longest ago; invalid when
    // the file holds none.
    QDate dayCheckedLongestAgo();
    // Notes `day` as checked now.
    bool markChecked(const QDate &day);
    // Forgets `day`, which is then counted again by the next request.
    bool remove(const QDate &day);
    QString errorText() const { return m_errorText; }

private:
    bool open();
    bool belongsHere() const;
    bool rebuild();
    bool removeFiles();
    QString info(const QString &key) const;
    bool setInfo(const QString &key, const QVariant &value);
    bool removeDays(const QString &condition, const QVariantList &values);
    bool inTransaction(const std::function<bool()> &write);
    // True while no other run's forgetting made what this one counted stale.
    bool nothingForgottenSince() const;
    // Forgets `days` and notes `highestKey`, inside a transaction.
    bool forgetAndNote(const QSet<QDate> &days, qint64 highestKey);
    // True when the file holds one of `days`, or cannot tell.
    bool holdsAnyOf(const QSet<QDate> &days) const;
    bool createLayout();
    QSqlQuery select(const QString &statement, const QVariantList &values) const;
    // The file's data version on this connection; none when it cannot be read.
    std::optional<qint64> dataVersion() const;
    bool readDays(const QDate &first, const QDate &last, Detail detail,
                  QMap<QDate, Day> &days) const;
    bool readMarks(const QVariantList &range, QMap<QDate, Day> &days) const;
    // Rows of (day, name, records) as counts per name of each day.
    bool readCountsPerDay(const QString &statement, const QVariantList &range,
                          QMap<QDate, QMap<QString, qint64>> &counts) const;
    bool readHourModels(const QVariantList &range, QMap<QDate, Day> &days) const;
    void holdStored(const QMap<QDate, Day> &days);
    static bool addsUp(const Day &day, Detail detail);
    bool exec(const QString &statement, const QVariantList &values);
    bool fail(const QString &errorText);
    void close();

    QString m_filePath;
    QString m_databasePath;
    QString m_databaseIdentity;
    // The file the connection has open, to tell when it is gone from its path.
    QString m_fileIdentity;
    QString m_connection;
    QString m_errorText;
    // The count of the clean-up's forgetting, when prepare() read it.
    QString m_generation;
    // The highest key this run's forgetAddedSince() left noted; -1 while it
    // has noted none since prepare().
    qint64 m_keySeen = -1;
    // Records added since m_keySeen to days the file did not hold: the key to
    // note with the next write (-1 for none) and the days, which the file
    // may gain from another connection until then.
    qint64 m_pendingKey = -1;
    QSet<QDate> m_pendingDays;
    std::unique_ptr<RollupDays> m_pHeld;
};
