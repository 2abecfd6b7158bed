#include "browse/livefollow.h"

#include "browse/checkthread.h"
#include "browse/paging.h"
#include "browse/pagingbar.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"

#include <QCheckBox>
#include <QDate>
#include <QSqlError>

#include <memory>

namespace {

// The station is looked at this often.
constexpr int LookEveryMs = 1000;

const QString EndKey = QStringLiteral("time2");

} // namespace

LiveFollow::LiveFollow(QCheckBox *box, PagingBar *paging, Newest newest, DataBaseSql *db,
                       JobRunner *jobs, QObject *parent)
    : QObject(parent)
    , m_pBox(box)
    , m_pPaging(paging)
    , m_newest(newest)
    , m_pDB(db)
    , m_pJobs(jobs)
{
    // A look's rows cross from its thread in a queued signal.
    qRegisterMetaType<QSqlQuery>("QSqlQuery");
    m_timer.setInterval(LookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &LiveFollow::look);
    connect(m_pBox, &QCheckBox::toggled, this, &LiveFollow::onToggled);
    onToggled(m_pBox->isChecked());
}

void LiveFollow::setPageBusy(std::function<bool()> busy)
{
    m_pageBusy = std::move(busy);
}

void LiveFollow::setEndFollowsClock(bool follows)
{
    m_bEndFollowsClock = follows;
}

void LiveFollow::noticeRows(const QVariantMap &condition, const QString &column)
{
    m_noticeCondition = condition;
    m_strNoticeColumn = column;
}

bool LiveFollow::isOn() const
{
    return m_pBox->isChecked();
}

void LiveFollow::stop()
{
    m_pBox->setChecked(false);
}

void LiveFollow::onToggled(bool on)
{
    startOver();
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

void LiveFollow::follow(const QVariantMap &condition)
{
    m_condition = condition;
    startOver();
}

// The first look after this one has the page count again, so that no row
// written before it is missed.
void LiveFollow::startOver()
{
    m_nLastKey = -1;
    ++m_nSerial;
}

// New rows are stamped now: a period that ended before today holds none of them.
bool LiveFollow::mayShowNewRows() const
{
    const QString end = m_condition.value(EndKey).toString();
    return m_bEndFollowsClock
        || QDate::fromString(end.left(10), QStringLiteral("yyyy-MM-dd")) == QDate::currentDate();
}

bool LiveFollow::isBusy() const
{
    return (m_pJob && !m_pJob->hasEnded()) || m_pJobs->hasWaitedJobs()
        || (m_pageBusy && m_pageBusy());
}

QString LiveFollow::lookSql() const
{
    const QString table = DataBaseSql::tableOf(m_condition);
    QString newest = QStringLiteral("null");
    if (!m_strNoticeColumn.isEmpty() && m_nLastKey >= 0) {
        newest = QStringLiteral("(select %1 from %2 where uid > %3%4 order by uid desc limit 1)")
                     .arg(m_strNoticeColumn, table, QString::number(m_nLastKey),
                          DataBaseSql::filterBesidesPeriod(m_noticeCondition));
    }
    return QStringLiteral("select max(uid), %1 from %2").arg(newest, table);
}

void LiveFollow::look()
{
    if (m_condition.isEmpty() || !mayShowNewRows() || isBusy())
        return;
    auto *thread = new CheckThread;
    thread->m_pDB = m_pDB;
    thread->m_strSql = lookSql();
    const int serial = m_nSerial;
    connect(thread, &CheckThread::resultReady, this, [this, serial](QSqlQuery rows) {
        if (!isStale(serial))
            takeLook(rows);
    });
    startJob(thread);
}

void LiveFollow::takeLook(QSqlQuery &rows)
{
    if (rows.lastError().isValid()) {
        fail(ReadFailure::describe(rows.lastError()));
        return;
    }
    // The aggregate always gives one row.
    rows.next();
    const qint64 key = rows.value(0).toLongLong();
    const QString notice = rows.value(1).toString();
    const bool looked = m_nLastKey >= 0;
    const bool added = key != m_nLastKey;
    m_nLastKey = key;
    if (looked && !notice.isEmpty())
        emit noticed(notice);
    if (added)
        emit rowsAdded();
}

void LiveFollow::recount(const QVariantMap &condition)
{
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    auto *thread = new CheckThread;
    thread->m_pDB = m_pDB;
    thread->m_strSql = m_pDB->buildQuerySql(counting);
    thread->m_bCount = true;
    thread->m_CountCondition = counting;
    const int serial = m_nSerial;
    // A failure comes first, then the count, both queued.
    auto failure = std::make_shared<QString>();
    connect(thread, &CheckThread::countFailed, this,
            [failure](const QString &reason) { *failure = reason; });
    connect(thread, &CheckThread::resultCount, this, [=](int count) {
        if (isStale(serial))
            return;
        if (!failure->isEmpty())
            fail(*failure);
        else
            emit counted(count, condition);
    });
    startJob(thread);
}

// An answer for a result no longer followed, or of a job cancelled (the
// window closing), starts nothing more.
bool LiveFollow::isStale(int serial) const
{
    return serial != m_nSerial || !m_pJob || m_pJob->isCancelRequested();
}

void LiveFollow::startJob(QThread *thread)
{
    m_pJob = m_pJobs->startThread(thread, tr("实时跟踪"), QString(), false);
}

void LiveFollow::fail(const QString &reason)
{
    // A statement stopped on purpose (the window closing) has no reason.
    if (reason.isEmpty())
        return;
    stop();
    emit failed(reason);
}

void LiveFollow::showCount(int count)
{
    const int size = m_pPaging->pageSize();
    const bool newest = isNewestPage(m_pPaging->offset(), m_pPaging->count(), size);
    if (count == m_pPaging->count())
        return;
    m_pPaging->setCount(count);
    if (newest)
        m_pPaging->goTo(newestPageOffset(count, size));
}

bool LiveFollow::isNewestPage(int offset, int count, int size) const
{
    if (m_newest == Newest::FirstPage)
        return offset < size;
    return Paging::isLastPage(offset, count, size);
}

int LiveFollow::newestPageOffset(int count, int size) const
{
    if (m_newest == Newest::FirstPage)
        return 0;
    return qMax(0, Paging::pageCount(count, size) - 1) * size;
}
