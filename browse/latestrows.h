#pragma once

#include "db/boundstatement.h"

#include <QObject>
#include <QPointer>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

class JobContext;
class JobThread;

// Reads rows for one purpose (the page of a table, a record's picture), each
// request a job on its owner's JobThread, whose connection stays open
// between requests.
//
// Only the answer to the newest request is passed on: an older one is stale
// and dropped. A newer request stops every older one, so none of them holds
// the newest up (a stale one waiting for a lock would wait in vain).
//
// Without a decoder the rows are passed on as they are (rowsReady); with one
// they are decoded on the job's thread, which may end the decoding early once
// the job is stopped, and passed on decoded.
class LatestRows : public QObject
{
    Q_OBJECT
public:
    using Decoder = std::function<QVariant(QSqlQuery &rows, const JobContext &context)>;

    LatestRows(JobThread *thread, const QString &jobName, QObject *parent,
               Decoder decode = Decoder());
    // Cancels the requests still under way.
    ~LatestRows() override;

    // Reads the rows of `statement`, prepared once on the thread's connection
    // and run with its values bound.
    void request(const BoundStatement &statement);
    // The same, decoded by `decode` instead of the reader's own decoder: a
    // request that carries values of its own, as the size to decode at.
    void request(const BoundStatement &statement, const Decoder &decode);
    // Reads through `read` on the thread instead of one statement; its
    // value is passed on as decoded(), a failure's reason as failed().
    using Read = std::function<QVariant(JobContext &context)>;
    void requestRead(const Read &read);
    // Makes every answer still under way stale.
    void dropPending();
    // Whether a request of this reader has not been answered yet.
    bool isRunning() const;

signals:
    void rowsReady(QSqlQuery rows);
    void decoded(const QVariant &value);
    // The newest request's statement failed; `reason` is for the operator.
    void failed(const QString &reason);

private:
    void passOn(const QSqlQuery &rows, const QVariant &decodedRows, bool wasDecoded);

    QPointer<JobThread> m_pThread;
    QString m_strJobName;
    Decoder m_Decode;
    int m_nStream = 0;
};
