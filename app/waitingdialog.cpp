/*
 * Keeps a list of followed jobs and shows the last of them: a change, a cancel request or the end
 * of a job leads back to showCurrentJob(), which sets the text, the button and the bar. Two timers
 * serve the followed job, one cycling the bar until the job's size is known, the other polling the
 * database for a lock. Cancel only asks the job to stop; the dialog hides in forget(), once the
 * last job has ended.
 */
#include "app/waitingdialog.h"

#include "db/databasesql.h"
#include "jobs/job.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bar cycling for a job of unknown size moves a step every 50 ms and
// starts again after 150 steps.
constexpr int WaitStepMs = 50;
// One cycle takes 150 x 50 ms = 7.5 s.
constexpr int WaitSteps = 150;
// How often the dialog looks whether the database is locked by another program.
constexpr int LockWatchMs = 200;

} // namespace

WaitingDialog::WaitingDialog(QWidget *parent)
    : QDialog(parent)
    , m_pText(new QLabel(this))
    , m_pLockText(new QLabel(this))
    , m_pProgressBar(new QProgressBar(this))
    , m_pCancel(new QPushButton(this))
{
    retranslate();
    m_pText->setObjectName(QStringLiteral("waitingText"));
    m_pText->setWordWrap(true);
    m_pText->setMinimumWidth(280);
    m_pLockText->setObjectName(QStringLiteral("waitingForDatabase"));
    m_pLockText->setWordWrap(true);
    m_pLockText->hide();
    m_pProgressBar->setObjectName(QStringLiteral("waitingBar"));
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setTextVisible(false);
    m_pCancel->setObjectName(QStringLiteral("waitingCancel"));
    // An auto-default button in a QDialog can be pressed by Enter, which here would cancel the
    // job.
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, &WaitingDialog::reject);
    connect(&m_Timer, &QTimer::timeout, this, &WaitingDialog::UpdateSlot);
    m_LockWatch.setInterval(LockWatchMs);
    connect(&m_LockWatch, &QTimer::timeout, this,
            [this] { m_pLockText->setVisible(m_pDB && m_pDB->isWaitingForLock()); });
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_pText);
    layout->addWidget(m_pLockText);
    layout->addWidget(m_pProgressBar);
    layout->addWidget(m_pCancel, 0, Qt::AlignRight);
    setLayout(layout);
}

WaitingDialog::~WaitingDialog() = default;

// The window's dialog is made before the interface's translations are
// installed: its texts follow each language change.
void WaitingDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        showCurrentJob();
    }
    QDialog::changeEvent(event);
}

void WaitingDialog::retranslate()
{
    m_pLockText->setText(tr("正在等待数据库：另一个程序正在使用它"));
    m_pCancel->setText(tr("取消"));
}

void WaitingDialog::startWaiting(int interval, int steps)
{
    m_nInterval = interval;
    m_nSteps = steps;
    m_nCount = 0;
    if (m_Timer.isActive())
        m_Timer.stop();
    m_Timer.start(m_nInterval);
    m_pProgressBar->setTextVisible(false);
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
    // With 150 steps the count runs from 0 to 149 and wraps to 0, so the cycling bar never stands
    // full.
    if (m_nCount == m_nSteps)
        m_nCount = 0;
    m_pProgressBar->setValue(m_nCount);
}

void WaitingDialog::follow(Job *job)
{
    m_Jobs.append(job);
    connect(job, &Job::changed, this, [this, job] {
        // A change in an older job must not overwrite what is shown for the newest one.
        if (job == currentJob())
            showCurrentJob();
    });
    connect(job, &Job::cancelRequested, this, [this, job] {
        if (job == currentJob())
            showCurrentJob();
    });
    connect(job, &Job::ended, this, [this, job] { forget(job); });
    // The bar cycles from the start of a job until it reports its size.
    startWaiting(WaitStepMs, WaitSteps);
    showCurrentJob();
    m_LockWatch.start();
    show();
}

void WaitingDialog::watchDatabase(const DataBaseSql *db)
{
    m_pDB = db;
}

void WaitingDialog::setText(const QString &text)
{
    m_pText->setText(text);
    setWindowTitle(text);
}

Job *WaitingDialog::currentJob() const
{
    // A QPointer turns null when its job is deleted, so the result can be null even for a list
    // that is not empty.
    return m_Jobs.isEmpty() ? nullptr : m_Jobs.constLast().data();
}

void WaitingDialog::showCurrentJob()
{
    const Job *job = currentJob();
    if (!job)
        return;
    setText(job->isCancelRequested() ? tr("正在取消…") : job->text());
    m_pCancel->setEnabled(job->canCancel() && !job->isCancelRequested());
    if (job->total() > 0) {
        stopWaiting();
        m_pProgressBar->setRange(0, 100);
        m_pProgressBar->setTextVisible(true);
        // A whole percentage: 45 of 60 gives 4500 / 60 = 75. More done than the total stays at
        // 100.
        m_pProgressBar->setValue(int(qMin<qint64>(100, job->done() * 100 / job->total())));
    }
}

void WaitingDialog::forget(Job *job)
{
    m_Jobs.removeAll(job);
    // Entries whose job was deleted are dropped as well; left in the list they would keep the
    // dialog open.
    m_Jobs.removeAll(nullptr);
    if (!m_Jobs.isEmpty()) {
        // The bar cycles again for the older job; showCurrentJob() stops it at once if that job's
        // size is known.
        startWaiting(WaitStepMs, WaitSteps);
        showCurrentJob();
        return;
    }
    stopWaiting();
    m_LockWatch.stop();
    m_pLockText->hide();
    hide();
}

void WaitingDialog::reject()
{
    if (Job *job = currentJob())
        job->cancel();
}
