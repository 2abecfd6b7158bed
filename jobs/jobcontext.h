#pragma once

#include "db/recorddatabase.h"

#include <QString>

#include <atomic>
#include <functional>

class DataBaseSql;
class Job;

// What a job's work sees of its job while it runs on its JobThread: the
// database (the thread's own connection, kept between jobs), whether it has
// been asked to stop, and the channel back to the job: its text, its
// progress and its failure.
//
// The database's statements watch the job's stop flag while the work runs,
// so a cancel cuts a wait for a lock at once.
class JobContext
{
public:
    // Runs `update` on the owner's thread with the job, while it still is.
    using ToJob = std::function<void(std::function<void(Job &job)> update)>;

    JobContext(RecordDatabase *db, const std::atomic_bool &stop, ToJob toJob);

    JobContext(const JobContext &) = delete;
    JobContext &operator=(const JobContext &) = delete;

    // Null for a thread without a database.
    RecordDatabase *database() const { return m_pDB; }
    // The line's file, for what only it has (lock waits, slices of its time
    // index); null for the plant and for a thread without a database.
    DataBaseSql *lineFile() const { return m_pDB ? m_pDB->lineFile() : nullptr; }
    // True once the job is cancelled, made stale, or its thread is asked to end.
    bool isStopped() const;

    // What the job is doing now: the waiting dialog's line.
    void setText(const QString &text);
    // `done` of `total` (0: size unknown), with the text to show.
    void setProgress(qint64 done, qint64 total, const QString &text);
    // The work could not be done; `reason` is for the operator. A job that
    // was stopped ends as cancelled instead, whatever its reason.
    void fail(const QString &reason);

    bool hasFailed() const { return m_bFailed; }
    QString failure() const { return m_strFailure; }

private:
    RecordDatabase *m_pDB = nullptr;
    const std::atomic_bool &m_stop;
    ToJob m_toJob;
    bool m_bFailed = false;
    QString m_strFailure;
};
