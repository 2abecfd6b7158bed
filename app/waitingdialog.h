#pragma once

#include <QDialog>
#include <QTimer>

class QProgressBar;

// A dialog whose only content is an endlessly cycling progress bar.
class WaitingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingDialog(QWidget *parent = nullptr);
    ~WaitingDialog() override;

    void startWaiting(int interval, int steps);
    void stopWaiting();

private slots:
    void UpdateSlot();

private:
    int m_nCount = 0;
    int m_nInterval = 0;
    int m_nSteps = 0;
    QTimer m_Timer;
    QProgressBar *m_pProgressBar = nullptr;
};
