#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One job of the viewer (a query, a count, an export) as the GUI thread sees
// it: its name, what it is doing now, how far it has come, whether it can be
// cancelled, and how it ended.
//
// A job lives on the GUI thread. Its worker reports through queued signals
// connected to setText(), setProgress() and finish(); a job ends exactly
// once, and every wait for it ends on its own ended() signal.
class Job : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled };
    Q_ENUM(Outcome)

    // `name` says what the job is ("数据导出"), `text` what it is doing;
    // `cancel` asks its worker to stop (empty when it cannot be stopped).
    // A waited job keeps the operator waiting in the waiting dialog.
    Job(const QString &name, const QString &text, bool waited, std::function<void()> cancel,
        QObject *parent = nullptr);

    QString name() const { return m_strName; }
    QString text() const { return m_strText; }
    bool isWaited() const { return m_bWaited; }
    // Progress so far; a total of 0 means the job does not know its size.
    qint64 done() const { return m_nDone; }
    qint64 total() const { return m_nTotal; }
    bool canCancel() const { return bool(m_cancel); }
    bool isCancelRequested() const { return m_bCancelRequested; }
    bool hasEnded() const { return m_bEnded; }

public slots:
    // Asks the worker to stop; the job ends when the worker has stopped.
    void cancel();
    void setText(const QString &text);
    void setProgress(qint64 done, qint64 total, const QString &text);
    // Ends the job; later calls do nothing.
    void finish(Job::Outcome outcome);

signals:
    void changed();
    void cancelRequested();
    void ended(Job::Outcome outcome);

private:
    QString m_strName;
    QString m_strText;
    bool m_bWaited = false;
    std::function<void()> m_cancel;
    qint64 m_nDone = 0;
    qint64 m_nTotal = 0;
    bool m_bCancelRequested = false;
    bool m_bEnded = false;
};
