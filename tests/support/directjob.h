#pragma once

#include "jobs/job.h"
#include "jobs/jobcontext.h"

#include <QStringList>

#include <atomic>

class RecordDatabase;

// A job's work run at once on the calling thread, as its JobThread would run
// it: what the work tells its job reaches `job` straight away, and every text
// the job was given is kept in order.
class DirectJob
{
public:
    explicit DirectJob(RecordDatabase *db)
        : m_db(db)
    {
        QObject::connect(&job, &Job::changed, [this] {
            if (texts.isEmpty() || texts.constLast() != job.text())
                texts << job.text();
        });
    }

    template <typename Work>
    auto run(Work &work)
    {
        JobContext context(m_db, stop, [this](std::function<void(Job &)> update) { update(job); });
        auto value = work(context);
        failed = context.hasFailed();
        failure = context.failure();
        return value;
    }

    Job job{QString(), QString(), true, [] {}};
    std::atomic_bool stop{false};
    QStringList texts;
    bool failed = false;
    QString failure;

private:
    RecordDatabase *m_db = nullptr;
};
