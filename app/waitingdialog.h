#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

class DataBaseSql;
class Job;
class QLabel;
class QProgressBar;
class QPushButton;

// The dialog the operator waits in while a job runs: what the job is doing
// (a line above the bar), how far it has come (a percentage where the job
// knows its size, else an endlessly cycling bar) and a Cancel button.
//
// It follows the newest job it was given until that job ends, then the one
// before it that still runs, and hides when none is left.
class WaitingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingDialog(QWidget *parent = nullptr);
    ~WaitingDialog() override;

    void startWaiting(int interval, int steps);
    void stopWaiting();

    // Shows `job` until it ends.
    void follow(Job *job);
    // The line above the bar, for the job followed now.
    void setText(const QString &text);
    // While a job shows, says so when `db` waits for a lock held by another
    // program.
    void watchDatabase(const DataBaseSql *db);

protected:
    // Escape and the close button cancel the job followed, or do nothing
    // while it cannot be cancelled; the dialog hides when the job has ended.
    void reject() override;
    void changeEvent(QEvent *event) override;

private slots:
    void UpdateSlot();

private:
    void retranslate();
    Job *currentJob() const;
    void showCurrentJob();
    void forget(Job *job);

    int m_nCount = 0;
    int m_nInterval = 0;
    int m_nSteps = 0;
    QTimer m_Timer;
    QTimer m_LockWatch;
    const DataBaseSql *m_pDB = nullptr;
    QLabel *m_pText = nullptr;
    QLabel *m_pLockText = nullptr;
    QProgressBar *m_pProgressBar = nullptr;
    QPushButton *m_pCancel = nullptr;
    QList<QPointer<Job>> m_Jobs;
};
