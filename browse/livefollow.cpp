#include "browse/livefollow.h"

#include "browse/paging.h"
#include "browse/pagingbar.h"
#include "browse/recordcount.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QSqlError>

#include <sqlite3.h>

namespace {

// The station is looked at this often.
constexpr int LookEveryMs = 1000;

} // namespace

LiveFollow::LiveFollow(QCheckBox *box, PagingBar *paging, Newest newest, JobThread *thread,
                       QObject *parent)
    : QObject(parent)
    , m_pBox(box)
    , m_pPaging(paging)
    , m_newest(newest)
    , m_pThread(thread)
    , m_nStream(thread->newStream())
{
    // The selection counted crosses to the receivers of counted().
    qRegisterMetaType<RecordSelection>();
    m_timer.setInterval(LookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &LiveFollow::look);
    connect(m_pBox, &QCheckBox::toggled, this, &LiveFollow::onToggled);
    onToggled(m_pBox->isChecked());
}

void LiveFollow::setNewest(Newest newest)
{
    m_newest = newest;
}

void LiveFollow::setPageBusy(std::function<bool()> busy)
{
    m_pageBusy = std::move(busy);
}

void LiveFollow::setEndFollowsClock(bool follows)
{
    m_bEndFollowsClock = follows;
}

void LiveFollow::noticeRows(const RecordSelection &selection, const QString &column)
{
    m_notice = selection;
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

void LiveFollow::follow(const RecordSelection &selection)
{
    m_selection = selection;
    startOver();
}

// The first look after this one has the page count again, so that no row
// written before it is missed.
void LiveFollow::startOver()
{
    m_nLastKey = -1;
    m_pThread->dropStream(m_nStream);
}

// New rows are stamped now: a period that ended before today holds none of them.
bool LiveFollow::mayShowNewRows() const
{
    return m_bEndFollowsClock || m_selection->period().end().date() == QDate::currentDate();
}

bool LiveFollow::isBusy() const
{
    return m_pThread->isBusy() || m_pThread->runner()->hasWaitedJobs()
        || (m_pageBusy && m_pageBusy());
}

// The same two texts at every look, so each is prepared once on the thread's
// connection.
BoundStatement LiveFollow::lookStatement() const
{
    const QString table = m_selection->table();
    if (!m_notice || m_nLastKey < 0)
        return {QStringLiteral("select max(uid), null, 0, null from %1").arg(table), {}};
    const QString besides = m_notice->conditionBesidesBounds();
    const QString newRows = QStringLiteral("from %1 where uid > ?%2")
                                .arg(table, besides.isEmpty() ? QString()
                                                              : QStringLiteral(" and ") + besides);
    const QString statement =
        QStringLiteral("select max(uid), (select %1 %2 order by uid desc limit 1), "
                       "(select count(*) %2), (select time %2 order by uid limit 1) from %3")
            .arg(m_strNoticeColumn, newRows, table);
    const QVariantList values = QVariantList{m_nLastKey} << m_notice->valuesBesidesBounds();
    return {statement, values + values + values};
}

void LiveFollow::look()
{
    if (!m_selection || !mayShowNewRows() || isBusy())
        return;
    // The thread's kept connection would read a deleted file on as if
    // nothing had happened: a file gone from its path ends following.
    if (!QFileInfo::exists(m_pThread->database()->lineFile()->databasePath())) {
        fail(ReadFailure::describe(QSqlError(QString(), QString(), QSqlError::ConnectionError,
                                             QString::number(SQLITE_CANTOPEN))));
        return;
    }
    const BoundStatement statement = lookStatement();
    m_pThread->run(
        JobSpec{tr("实时跟踪"), QString(), false, m_nStream},
        [statement](JobContext &context) {
            const QSqlQuery rows =
                context.database()->fetchDetached(statement.text, statement.values);
            if (rows.lastError().isValid())
                context.fail(ReadFailure::describe(rows.lastError()));
            return rows;
        },
        [this](const QSqlQuery &rows) { takeLook(rows); },
        [this](const QString &reason) { fail(reason); });
}

void LiveFollow::takeLook(QSqlQuery rows)
{
    // The aggregate always gives one row.
    rows.next();
    const qint64 key = rows.value(0).toLongLong();
    const QString notice = rows.value(1).toString();
    const int noticedRows = rows.value(2).toInt();
    const bool looked = m_nLastKey >= 0;
    const bool added = key != m_nLastKey;
    m_nLastKey = key;
    if (looked && noticedRows > 0)
        emit noticed(notice, noticedRows, rows.value(3).toString());
    if (added)
        emit rowsAdded();
}

// The whole selection is counted, its shift's hours and key bound included.
void LiveFollow::recount(const RecordSelection &selection)
{
    m_pThread->run(
        JobSpec{tr("实时跟踪"), QString(), false, m_nStream},
        RecordCount(selection),
        [this, selection](int count) { emit counted(count, selection); },
        [this](const QString &reason) { fail(reason); });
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
    const int offset = m_pPaging->offset();
    const int before = m_pPaging->count();
    const bool newest = isNewestPage(offset, before, size);
    if (count == before)
        return;
    m_pPaging->setCount(count);
    if (!newest)
        return;
    if (const std::optional<int> page = pageToReread(offset, before, size))
        m_pPaging->goTo(*page);
}

bool LiveFollow::isNewestPage(int offset, int count, int size) const
{
    if (m_newest == Newest::FirstPage)
        return offset < size;
    return Paging::isLastPage(offset, count, size);
}

// Oldest first, the last page shown is read again where it had room for
// new rows, and stays once full: a new last page of a few rows would replace
// it at each look, and the indicator tells of the pages behind it.
std::optional<int> LiveFollow::pageToReread(int offset, int count, int size) const
{
    if (m_newest == Newest::FirstPage)
        return 0;
    if (offset + size > count)
        return offset;
    return std::nullopt;
}
