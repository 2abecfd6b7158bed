#pragma once

#include "db/productioncounts.h"

#include <QMap>
#include <QObject>
#include <QSqlError>
#include <QString>
#include <QVariantMap>

#include <atomic>

class DataBaseSql;

// Statistics worker: counts a period's production records in total and per
// model. Lives in the window's `m_WorkThreadCount`.
//
// A request holds "SqlCount" and "SqlCheck" (the count statement and the
// model statement); with "Condition", the period's query-condition map,
// both run in slices of the period instead.
class CountData : public QObject
{
    Q_OBJECT
public:
    explicit CountData(QObject *parent = nullptr);

    DataBaseSql *m_pDB = nullptr;

    // Asks the job under way to stop at once (any thread); its answer still
    // comes. Cleared by resetStop() before the next job is sent.
    void cancel();
    void resetStop();

signals:
    // The receiver owns the map behind `p` and deletes it.
    void resultReady(QString result, const QMap<QString, int> *p);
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

private:
    // Counts the records of `modelSql` per model, or those of `condition` in
    // slices of its period per model and hour, into `counts`; the total as text.
    QString countPerModel(const QString &modelSql, const QVariantMap &condition, int total,
                          QVariantMap &progress, ProductionCounts &counts, QSqlError &error);

    std::atomic_bool m_bStop{false};

public slots:
    void doWork(QVariantMap m_Map);
};
