/*
 * Keeps a job's state and announces its changes by signals; once finish() has set m_bEnded,
 * further calls to the slots change nothing and emit nothing.
 */
#include "jobs/job.h"

Job::Job(const QString &name, const QString &text, bool waited, std::function<void()> cancel,
         QObject *parent)
    : QObject(parent)
    , m_strName(name)
    , m_strText(text)
    , m_bWaited(waited)
    , m_cancel(std::move(cancel))
{
}

void Job::cancel()
{
    if (m_bEnded || m_bCancelRequested || !m_cancel)
        return;
    // Set before the callback runs, so a cancel() reached from within it returns at once.
    m_bCancelRequested = true;
    m_cancel();
    emit cancelRequested();
}

void Job::setText(const QString &text)
{
    if (m_bEnded || text == m_strText)
        return;
    m_strText = text;
    emit changed();
}

void Job::setProgress(qint64 done, qint64 total, const QString &text)
{
    if (m_bEnded)
        return;
    m_nDone = done;
    m_nTotal = total;
    m_strText = text;
    emit changed();
}

void Job::finish(Job::Outcome outcome)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    emit ended(outcome);
}
