#pragma once

#include "browse/checkthread.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class DataBaseSql;
class JobRunner;

// Reads rows for one purpose (the page of a table, a record's picture), each
// request a statement on a one-statement thread. Only the answer to the
// newest request is passed on: an older one is stale and dropped.
//
// Without a decoder the rows are passed on as they are (rowsReady); with one
// they are decoded on the statement's thread and passed on decoded.
class LatestRows : public QObject
{
    Q_OBJECT
public:
    using Decoder = decltype(CheckThread::m_Decode);

    LatestRows(DataBaseSql *db, JobRunner *jobs, const QString &jobName, QObject *parent,
               Decoder decode = Decoder());

    void request(const QString &statement);
    // Makes every answer still under way stale.
    void dropPending();
    // Whether a statement of this reader still runs.
    bool isRunning() const { return m_nRunning > 0; }

signals:
    void rowsReady(QSqlQuery rows);
    void decoded(const QVariant &value);
    // The newest request's statement failed; `reason` is for the operator.
    void failed(const QString &reason);

private:
    DataBaseSql *m_pDB = nullptr;
    JobRunner *m_pJobs = nullptr;
    QString m_strJobName;
    Decoder m_Decode;
    int m_nSerial = 0;
    int m_nRunning = 0;
};
