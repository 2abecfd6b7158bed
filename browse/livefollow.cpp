#include "browse/livefollow.h"

#include "browse/paging.h"
#include "browse/pagingbar.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"

#include <QCheckBox>
#include <QDate>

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
    , m_pSource(LiveSource::of(*thread->database()))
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

void LiveFollow::follow(const RecordSelection &selection, const std::optional<QString> &line)
{
    m_selection = selection;
    m_line = line;
    startOver();
}

// The first look after this one has the page count again, so that no row
// written before it is missed.
void LiveFollow::startOver()
{
    m_lastMark = QVariant();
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

void LiveFollow::look()
{
    if (!m_selection || !mayShowNewRows() || isBusy())
        return;
    m_pThread->run(
        JobSpec{tr("实时跟踪"), QString(), false, m_nStream},
        m_pSource->look({*m_selection, m_line, m_notice, m_strNoticeColumn}, m_lastMark),
        [this](const LiveSource::Look &look) { takeLook(look); },
        [this](const QString &reason) { fail(reason); });
}

void LiveFollow::takeLook(const LiveSource::Look &look)
{
    const bool looked = m_lastMark.isValid();
    m_lastMark = look.mark;
    if (looked && look.noticed > 0)
        emit noticed(look.notice, look.noticed, look.firstTime);
    if (look.added)
        emit rowsAdded();
}

// The whole selection is counted, its shift's hours and key bound included;
// over the plant, at the keys shipped now.
void LiveFollow::recount(const RecordSelection &selection)
{
    m_pThread->run(
        JobSpec{tr("实时跟踪"), QString(), false, m_nStream},
        m_pSource->count(selection, m_line),
        [this](const CountedRecords &records) { emit counted(records.count, records.selection); },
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
