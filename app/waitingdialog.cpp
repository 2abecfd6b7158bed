#include "app/waitingdialog.h"

#include <QHBoxLayout>
#include <QProgressBar>

WaitingDialog::WaitingDialog(QWidget *parent)
    : QDialog(parent)
    , m_pProgressBar(new QProgressBar(this))
{
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setTextVisible(false);
    connect(&m_Timer, SIGNAL(timeout()), this, SLOT(UpdateSlot()));
    auto *layout = new QHBoxLayout;
    layout->addWidget(m_pProgressBar);
    setLayout(layout);
}

WaitingDialog::~WaitingDialog() = default;

void WaitingDialog::startWaiting(int interval, int steps)
{
    m_nInterval = interval;
    m_nSteps = steps;
    m_nCount = 0;
    if (m_Timer.isActive())
        m_Timer.stop();
    m_Timer.start(m_nInterval);
    m_pProgressBar->setRange(0, m_nSteps);
    m_pProgressBar->setValue(0);
}

void WaitingDialog::stopWaiting()
{
    m_Timer.stop();
}

void WaitingDialog::UpdateSlot()
{
    ++m_nCount;
    if (m_nCount == m_nSteps)
        m_nCount = 0;
    m_pProgressBar->setValue(m_nCount);
}
