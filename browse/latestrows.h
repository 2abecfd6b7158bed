#pragma once

#include "browse/rowsreader.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QVariant>

#include <memory>

class DataBaseSql;
class Job;
class JobRunner;

// Reads rows for one purpose (the page of a table, a record's picture), each
// request a job whose statement runs on this reader's own thread. The thread
// is started by the first request and keeps its connection between requests;
// it ends with this object or when the job runner stops every thread.
//
// Only the answer to the newest request is passed on: an older one is stale
// and dropped. A newer request stops every older one, so none of them holds
// the newest up (a stale one waiting for a lock would wait in vain).
//
// Without a decoder the rows are passed on as they are (rowsReady); with one
// they are decoded on the reader's thread and passed on decoded.
class LatestRows : public QObject
{
    Q_OBJECT
public:
    using Decoder = RowsReader::Decoder;

    LatestRows(DataBaseSql *db, JobRunner *jobs, const QString &jobName, QObject *parent,
               Decoder decode = Decoder());
    ~LatestRows() override;

    void request(const QString &statement);
    // Makes every answer still under way stale.
    void dropPending();
    // Whether a request of this reader has not been answered yet.
    bool isRunning() const { return !m_Pending.isEmpty(); }

signals:
    void rowsReady(QSqlQuery rows);
    void decoded(const QVariant &value);
    // The newest request's statement failed; `reason` is for the operator.
    void failed(const QString &reason);

private:
    struct Pending
    {
        QPointer<Job> job;
        RowsReader::StopFlag stop;
    };

    void onAnswered(const RowsReader::Answer &answer);
    void passOn(const RowsReader::Answer &answer);
    void stopPending();
    // Ends the jobs of the requests that will get no answer any more, as
    // cancelled: the reader's thread has ended.
    void endUnanswered();
    // Ends the job of an answered request.
    static void endJob(const Pending &pending);

    JobRunner *m_pJobs = nullptr;
    QString m_strJobName;
    bool m_bDecodes = false;
    int m_nSerial = 0;
    QMap<int, Pending> m_Pending;
    QThread m_Thread;
    // Lives on m_Thread; deleted once that has ended.
    std::unique_ptr<RowsReader> m_pReader;
};
