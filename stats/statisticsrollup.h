#pragma once

#include <QMetaObject>
#include <QString>

#include <memory>

class DataBaseSql;
class DayRollup;
class RollupCount;

// The per-day roll-up as the statistics page's job thread keeps it, shared
// by the jobs that run there: the statistics runs and the background checks.
//
// The roll-up and its connection to the file are made on the job thread by
// the first job that asks for them, used there only, and closed on that
// thread when it ends (a later job makes them again).
class StatisticsRollup
{
public:
    // `filePath`: the roll-up file; empty for none, and every record is then
    // counted from the database.
    explicit StatisticsRollup(const QString &filePath);
    ~StatisticsRollup();

    StatisticsRollup(const StatisticsRollup &) = delete;
    StatisticsRollup &operator=(const StatisticsRollup &) = delete;

    bool hasFile() const { return !m_filePath.isEmpty(); }
    // The roll-up ready for a run on the calling (job) thread, or null when
    // there is none or it cannot be used.
    DayRollup *prepared(DataBaseSql &db);
    // Counts one stored day of the roll-up made so far again; false when
    // there is none yet, or nothing was checked.
    bool checkNext(DataBaseSql &db);
    // Keeps the days `counter` counted again, to be stored by keepRecounted().
    void holdRecounted(std::unique_ptr<RollupCount> counter);
    // Stores the days held, after the run's answer is out.
    void keepRecounted();
    // The note for the status bar that the file cannot be written, once a
    // run of the viewer; empty otherwise.
    QString takeNote();

private:
    void noteUnwritable();
    void dropWhenThreadEnds();

    QString m_filePath;
    std::unique_ptr<DayRollup> m_pRollup;
    std::unique_ptr<RollupCount> m_pRecounted;
    bool m_bNoted = false;
    QString m_strNote;
    // Drops the roll-up when the thread that made it ends.
    QMetaObject::Connection m_threadEnd;
};
