#pragma once

#include "db/period.h"
#include "db/productioncounts.h"
#include "db/recordselection.h"

#include <QMap>
#include <QObject>
#include <QSqlError>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>

class DataBaseSql;
class DayRollup;
class QTimer;
class RollupCount;

// Statistics worker: counts a period's production records in total and per
// model. Lives in the window's `m_WorkThreadCount`.
//
// A request holds "SqlCount" and "SqlCheck" (the count statement and the
// model statement); with "Condition", the period's query-condition map, the
// period is counted as countPeriod() counts it: in slices, the days that
// are over taken from the per-day roll-up file where one is set. Between
// requests it counts the roll-up's days again (RollupCheck).
class CountData : public QObject
{
    Q_OBJECT
public:
    // A stored day of the roll-up is counted again this often while no
    // request runs.
    static constexpr int RollupCheckEverySecs = 5;

    explicit CountData(QObject *parent = nullptr);
    ~CountData() override;

    DataBaseSql *m_pDB = nullptr;

    // The per-day roll-up file; set before the first job. Without one every
    // record is counted from the database.
    void setRollupFile(const QString &path);

    // Asks the job under way to stop at once (any thread); its answer still
    // comes. Cleared by resetStop() before the next job is sent.
    void cancel();
    void resetStop();

signals:
    // The total as text and the records per model.
    void resultReady(const QString &result, const QMap<QString, int> &counts);
    void sgShowMsg(QString str);
    // Emitted just before resultReady when the counts could not be read; the
    // reason is for the operator.
    void failed(const QString &reason);
    // The counts per model and per hour of a run that read them all, just
    // before resultReady.
    void countsReady(const ProductionCounts &counts);
    // While the records are classified: `counted` of `total` so far.
    void countProgress(qint64 counted, qint64 total);
    void sgShowProgress(QVariantMap m_map);
    // A note for the status bar.
    void statusNote(const QString &text);

private:
    // The records of `countSql`, or those `counter` counts.
    int countRecords(const QString &countSql, RollupCount *counter, QSqlError &error);
    // Counts the records of `modelSql` per model, or those `counter` counts
    // per model and hour, into `counts`.
    void countPerModel(const QString &modelSql, int total, QVariantMap &progress,
                       RollupCount *counter, ProductionCounts &counts, QSqlError &error);
    void count(const std::optional<RecordSelection> &selection, const QString &countSql,
               const QString &modelSql);
    void startRollupChecks();
    void checkRollup();
    // Ends a run's progress and hands its answer on: its total is the sum of
    // its counts; none for a run that failed or was cancelled.
    void finishRun(const std::optional<ProductionCounts> &counts, QVariantMap &progress);
    // The roll-up ready for a request, or null when there is none or it
    // cannot be used.
    DayRollup *rollup();
    // Told once a run of the viewer: later requests count from the database
    // just the same.
    void noteRollupUnwritable();

    std::atomic_bool m_bStop{false};
    QString m_strRollupFile;
    std::unique_ptr<DayRollup> m_pRollup;
    bool m_bRollupNoted = false;
    QTimer *m_pCheckTimer = nullptr;

public slots:
    void doWork(QVariantMap m_Map);
    // Counts the production records of `period`, inside its shift's hours
    // on each of its days.
    void countPeriod(const Period &period);
};
