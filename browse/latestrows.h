#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QString>

class DataBaseSql;
class JobRunner;

// Reads rows for one purpose (the page of a table, a record's picture), each
// request a statement on a one-statement thread. Only the answer to the
// newest request is passed on: an older one is stale and dropped.
class LatestRows : public QObject
{
    Q_OBJECT
public:
    LatestRows(DataBaseSql *db, JobRunner *jobs, const QString &jobName, QObject *parent);

    void request(const QString &statement);
    // Makes every answer still under way stale.
    void dropPending();

signals:
    void rowsReady(QSqlQuery rows);
    // The newest request's statement failed; `reason` is for the operator.
    void failed(const QString &reason);

private:
    DataBaseSql *m_pDB = nullptr;
    JobRunner *m_pJobs = nullptr;
    QString m_strJobName;
    int m_nSerial = 0;
};
