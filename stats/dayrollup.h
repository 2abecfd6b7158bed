#pragma once

#include "db/daymark.h"
#include "db/productioncounts.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// The viewer's own file of per-day production counts for days that are over,
// kept beside its settings (never in the station's database): for each day
// its index mark and its counts per model and per hour. A day's counts are
// trusted only while the database's mark of that day is the one stored.
//
// The file names the version of its layout and the database it belongs to;
// a file that is missing, unreadable, of another version or of another
// database is rebuilt empty. Every use is on the thread that called
// prepare() first (the statistics worker's).
class DayRollup
{
public:
    // One day as the file holds it.
    struct Day
    {
        DayMark mark;
        ProductionCounts counts;
    };

    static constexpr char FileName[] = "rimscan-rollup.db";
    // The layout of the file; a file of another version is rebuilt.
    static constexpr int Version = 1;

    // `filePath`: the roll-up file; `databasePath`: the detection database
    // whose days it holds.
    DayRollup(const QString &filePath, const QString &databasePath);
    ~DayRollup();

    DayRollup(const DayRollup &) = delete;
    DayRollup &operator=(const DayRollup &) = delete;

    // Opens the file for a request, rebuilding it when it is not a roll-up
    // of this version for the database as it is now; false when it can be
    // neither read nor written (see errorText()).
    bool prepare();
    // The days from `first` to `last` that the file holds; none, and the
    // file rebuilt, when it cannot be read.
    QMap<QDate, Day> days(const QDate &first, const QDate &last);
    // Stores `days`, replacing what the file held of them, in one
    // transaction; false when the file could not be written.
    bool store(const QMap<QDate, Day> &days);
    QString errorText() const { return m_errorText; }

private:
    bool open();
    bool belongsHere() const;
    bool rebuild();
    bool createLayout();
    QSqlQuery select(const QString &statement, const QVariantList &values) const;
    // Rows of (day, name, records) as counts per name of each day.
    bool readCountsPerDay(const QString &statement, const QVariantList &range,
                          QMap<QDate, QMap<QString, qint64>> &counts) const;
    bool fail(const QString &errorText);
    void close();

    QString m_filePath;
    QString m_databasePath;
    QString m_databaseIdentity;
    QString m_connection;
    QString m_errorText;
};
