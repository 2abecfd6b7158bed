#include "browse/logpage.h"

#include "browse/busyclaim.h"
#include "browse/latestrows.h"
#include "browse/linebox.h"
#include "browse/livefollow.h"
#include "browse/logsource.h"
#include "browse/periodcaptions.h"
#include "browse/pagingbar.h"
#include "browse/reservedwidth.h"
#include "browse/rownumbers.h"
#include "db/readfailure.h"
#include "db/recorddatabase.h"
#include "export/recordexport.h"
#include "jobs/job.h"
#include "jobs/jobthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// The `class` of alarm, running-state and usage records.
constexpr int AlarmClass = 1;
constexpr int RunningClass = 4;
constexpr int UsageClass = 5;

} // namespace

LogPage::LogPage(QWidget *parent)
    : QWidget(parent)
{
}

LogPage::~LogPage() = default;

void LogPage::setUp(const Controls &controls, RecordDatabase *db, JobRunner *jobs,
                    DataBaseSql::FileCheck fileCheck)
{
    m_controls = controls;
    m_fileCheck = std::move(fileCheck);
    m_pSource = LogSource::of(*db);
    m_pPeriod = new PeriodChoice(controls.period, this);
    m_pLogModel = new QStandardItemModel(this);
    m_pPaging = new PagingBar(controls.pageSize, controls.previous, controls.next,
                              controls.indicator, this);
    m_pPaging->addJumps(controls.first, controls.last);
    m_pPaging->addPageBox(controls.pageNumber);
    connect(m_pPaging, &PagingBar::pageRequested, this, &LogPage::requestLogPage);
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("log page"), this);
    m_pPages = new LatestRows(m_pJobThread, tr("翻页"), this);
    connect(m_pPages, &LatestRows::decoded, this, &LogPage::onPageRead);
    connect(m_pPages, &LatestRows::failed, this, [this](const QString &reason) {
        m_pPaging->backToShownPage();
        onReadFailed(reason);
    });
    m_pExport = new RecordExport(db, jobs, this);
    connect(m_pExport, &RecordExport::promptRequested, this, &LogPage::promptRequested);
    setUpLive();
    if (m_pSource->hasLines())
        setUpLines();
    connectControls();
    PeriodCaptions::align(controls.startCaption, controls.endCaption);
    // The kinds are told apart by their `class`, never by their text.
    QComboBox *kind = m_controls.kind;
    kind->clear();
    kind->addItem(tr("报警记录查询"), AlarmClass);
    kind->addItem(tr("运行状态查询"), RunningClass);
    kind->addItem(tr("使用记录查询"), UsageClass);
    kind->addItem(tr("全部类型查询"));
    ReservedWidth::reserve(m_controls.shown, tr("共显示%1条记录").arg(PagingBar::LargestPageSize));
    m_controls.shown->setText(tr("共显示%1条记录").arg(0));
}

// The plant's lines are chosen in a box of their own; another line ends
// following.
void LogPage::setUpLines()
{
    m_pLines = new LineBox(m_controls.kind, m_pJobThread, this);
    // Named apart from the other pages' boxes, as the form names its boxes.
    m_pLines->box()->setObjectName(QStringLiteral("comboBox_Line_Log"));
    connect(m_pLines->box(), QOverload<int>::of(&QComboBox::currentIndexChanged), m_pLive,
            &LiveFollow::stop);
    m_pLines->fill();
}

void LogPage::connectControls()
{
    connect(m_controls.query, &QPushButton::clicked, this, &LogPage::query);
    connect(m_controls.search, &QLineEdit::returnPressed, this, &LogPage::query);
    connect(m_controls.exportButton, &QPushButton::clicked, this, &LogPage::exportLog);
    connect(m_controls.previous, &QPushButton::clicked, this, [this] { turnPage(false); });
    connect(m_controls.next, &QPushButton::clicked, this, [this] { turnPage(true); });
    connect(m_pPeriod, &PeriodChoice::endSet, this, &LogPage::onEndSet);
    connect(m_pPeriod, &PeriodChoice::boundChanged, m_pLive, &LiveFollow::stop);
}

// New records of the result shown come in while the live box is ticked, and
// new alarms are told whatever kind is shown; a step to another page or
// another kind ends following.
void LogPage::setUpLive()
{
    m_pLive = new LiveFollow(m_controls.live, m_pPaging, LiveFollow::Newest::FirstPage,
                             m_pJobThread, this);
    m_pLive->setPageBusy([this] { return m_pPages->isRunning(); });
    m_pLive->setEndFollowsClock(m_bEndFollowsClock);
    m_pLive->noticeRows(RecordSelection::log(Period(), AlarmClass),
                        QStringLiteral("message"));
    connect(m_pLive, &LiveFollow::rowsAdded, this, &LogPage::refreshLive);
    connect(m_pLive, &LiveFollow::noticed, this, &LogPage::alarmNoticed);
    connect(m_pLive, &LiveFollow::counted, this, &LogPage::showLiveCount);
    connect(m_pLive, &LiveFollow::failed, this, &LogPage::onReadFailed);
    for (QPushButton *step : {m_controls.first, m_controls.previous, m_controls.next,
                              m_controls.last})
        connect(step, &QPushButton::clicked, m_pLive, &LiveFollow::stop);
    connect(m_controls.pageNumber, &QLineEdit::returnPressed, m_pLive, &LiveFollow::stop);
    connect(m_controls.kind, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pLive,
            &LiveFollow::stop);
}

void LogPage::onEndSet()
{
    // The end the operator has set no longer follows the clock.
    m_bEndFollowsClock = false;
    m_pLive->setEndFollowsClock(false);
}

void LogPage::followClockWithEnd()
{
    if (m_bEndFollowsClock)
        m_pPeriod->showPeriod(m_pPeriod->start(), QDateTime::currentDateTime());
}

void LogPage::refreshLive()
{
    followClockWithEnd();
    m_SelectionShown = m_SelectionShown.withPeriod(m_pPeriod->period());
    m_pLive->recount(m_SelectionShown);
}

// Paging and the export keep to the period counted, and over the plant to
// the keys shipped then.
void LogPage::showLiveCount(int count, const RecordSelection &counted)
{
    m_SelectionShown = counted;
    m_pResultShown->setCounted(m_SelectionShown, count);
    m_pLive->showCount(count);
    showTitle(m_SelectionShown, count);
}

void LogPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pPeriod->showPeriod(start, end);
}

void LogPage::setShifts(const ShiftMap &shifts)
{
    m_pPeriod->setShifts(shifts, QString());
}

// "All kinds" is the entry without data.
std::optional<int> LogPage::logClass() const
{
    const QVariant logClass = m_controls.kind->currentData();
    if (!logClass.isValid())
        return std::nullopt;
    return logClass.toInt();
}

void LogPage::query()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    const BusyClaim claim(m_bChecking);
    if (!claim.isClaimed() || isQueryRunning()) {
        emit promptRequested(QMessageBox::Information,
                             tr("正在查询数据，请稍后"));
        return;
    }
    followClockWithEnd();
    const QString problem = m_pPeriod->problem(QString());
    if (!problem.isEmpty()) {
        emit promptRequested(QMessageBox::Information, problem);
        return;
    }
    RecordSelection selection = RecordSelection::log(m_pPeriod->period(), logClass());
    const QString part = m_controls.search->text();
    if (!part.isEmpty())
        selection = selection.withMessagePart(part);
    startLogQuery(selection);
}

// Every alarm since then, whatever the search: the end is now and follows
// the clock again, so that alarms written since show too.
void LogPage::showAlarmsSince(const QDateTime &since)
{
    const bool following = m_pLive->isOn();
    m_controls.kind->setCurrentIndex(m_controls.kind->findData(AlarmClass));
    m_controls.search->clear();
    m_bEndFollowsClock = true;
    m_pLive->setEndFollowsClock(true);
    m_pPeriod->showPeriod(since, QDateTime::currentDateTime());
    query();
    m_controls.live->setChecked(following);
}

void LogPage::startLogQuery(const RecordSelection &selection)
{
    const Period period = selection.period();
    m_TitleShown = PageTitle::save(m_controls.title);
    PageTitle::show(m_controls.title,
                    tr("起始时间:%1 到 结束时间:%2 的历史记录").arg(period.startText(), period.endText()),
                    false);
    // A new query makes every page step and live count still under way stale.
    m_pPages->dropPending();
    m_pLive->startOver();
    m_Counted = CountedRecords();
    const std::optional<QString> line = m_pLines ? m_pLines->chosenLine() : std::nullopt;
    if (m_pLines)
        m_pLines->fill();

    m_pCountJob = m_pJobThread->run(
        JobSpec{tr("记录查询"), tr("正在查询记录，请稍等"), true, 0},
        m_pSource->count(selection, line),
        [this](const CountedRecords &counted) { m_Counted = counted; },
        [this](const QString &reason) { m_strCountFailure = reason; });
    // A cancelled or failed query shows nothing: the result before it stays,
    // and a failure is told, never shown as an empty result.
    connect(m_pCountJob, &Job::ended, this, [this, line](Job::Outcome outcome) {
        if (outcome == Job::Outcome::Done) {
            showResult(line);
            return;
        }
        PageTitle::restore(m_controls.title, m_TitleShown);
        if (outcome == Job::Outcome::Failed)
            onReadFailed(m_strCountFailure);
    });
}

// Paging and the export keep to the kind and period of the query shown,
// and over the plant to the keys shipped when it was counted.
void LogPage::showResult(const std::optional<QString> &line)
{
    m_SelectionShown = m_Counted.selection;
    m_LineShown = line;
    m_pResultShown = m_pSource->pages(m_SelectionShown, line);
    m_pResultShown->setCounted(m_SelectionShown, m_Counted.count);
    m_pPaging->startResult(m_Counted.count);
    requestLogPage(0, m_pPaging->pageSize());
    showTitle(m_SelectionShown, m_Counted.count);
    m_pLive->follow(m_SelectionShown, line);
}

void LogPage::showTitle(const RecordSelection &selection, int count)
{
    const Period &period = selection.period();
    const QString title = selection.messagePart()
        ? tr("从%1 到 %2 信息含“%3”的记录 共%4条")
              .arg(period.startText(), period.endText(), *selection.messagePart(),
                   QString::number(count))
        : tr("从%1 到 %2 的记录 共%3条")
              .arg(period.startText(), period.endText(), QString::number(count));
    PageTitle::show(m_controls.title, m_LineShown ? tr("产线:%1 ").arg(*m_LineShown) + title : title,
                    true);
}

// A step after the database file was replaced queries the result shown
// again from the new file, so that no page mixes rows of two files.
void LogPage::turnPage(bool forward)
{
    switch (m_fileCheck()) {
    case DataBaseSql::FileState::Missing:
    case DataBaseSql::FileState::Unusable:
        return;
    case DataBaseSql::FileState::Replaced:
        queryShownAgain();
        return;
    case DataBaseSql::FileState::Same:
        m_pPaging->turn(forward);
        return;
    }
}

// Newest first, so that page 1 shows the latest records; records of one
// second by their key, so that no page repeats or skips one of them. A step
// continues from the edge row of the page shown instead of skipping rows.
void LogPage::queryShownAgain()
{
    if (!isQueryRunning() && m_pResultShown)
        startLogQuery(m_SelectionShown);
}

// Every page the paging bar asks for is of the result shown: once its file
// was replaced, that result is queried again from the new file.
void LogPage::requestLogPage(int offset, int size)
{
    if (m_fileCheck() == DataBaseSql::FileState::Replaced) {
        queryShownAgain();
        return;
    }
    if (!m_pResultShown)
        return;
    m_pPages->requestRead([read = m_pResultShown->read(offset, size)](JobContext &context) {
        return QVariant::fromValue(read(context));
    });
}

void LogPage::onPageRead(const QVariant &rows)
{
    const auto page = rows.value<LogRows>();
    fillLogTable(page, m_pPaging->offset() + 1);
    m_pResultShown->pageShown(m_pPaging->offset(), page);
    m_pPaging->pageShown();
}

void LogPage::onReadFailed(const QString &reason)
{
    emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
}

void LogPage::fillLogTable(const LogRows &page, int firstNumber)
{
    if (m_controls.view->model() != m_pLogModel) {
        m_controls.view->setModel(m_pLogModel);
        m_controls.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_controls.view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_controls.view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Over the plant the line follows the time, as in the order of the rows,
    // so that two lines' records of one time are told apart.
    const bool hasLines = m_pSource->hasLines();
    QStringList titles{tr("时间"), tr("信息"), tr("类型")};
    if (hasLines)
        titles.insert(1, tr("产线"));
    m_pLogModel->clear();
    m_pLogModel->setHorizontalHeaderLabels(titles);
    // The message gets the width the other columns do not need.
    QHeaderView *header = m_controls.view->horizontalHeader();
    const int message = hasLines ? 2 : 1;
    for (int column = 0; column < titles.size(); ++column) {
        if (column != message)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    for (const LogRows::Row &row : page.rows) {
        QList<QStandardItem *> cells{new QStandardItem(row.time), new QStandardItem(row.message),
                                     new QStandardItem(kindName(row.logClass))};
        if (hasLines)
            cells.insert(1, new QStandardItem(row.line));
        m_pLogModel->appendRow(cells);
    }
    RowNumbers::number(m_pLogModel, firstNumber);
    RowNumbers::fit(m_controls.view->verticalHeader(),
                    qMax(m_pPaging->count(), firstNumber + m_pLogModel->rowCount() - 1));
    // Each page opens at its first row.
    m_controls.view->scrollToTop();
    m_controls.shown->setText(tr("共显示%1条记录").arg(m_pLogModel->rowCount()));
}

// A kind the viewer does not know shows its number.
QString LogPage::kindName(const QVariant &logClass)
{
    switch (logClass.toInt()) {
    case AlarmClass:
        return tr("报警");
    case RunningClass:
        return tr("运行状态");
    case UsageClass:
        return tr("使用记录");
    default:
        return logClass.toString();
    }
}

void LogPage::exportLog()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    // Rows still arriving are not there yet: it is said, never taken for an
    // empty result.
    if (isQueryRunning() || m_pPages->isRunning()) {
        emit promptRequested(QMessageBox::Information, tr("记录正在读取，请读取完成后再导出"));
        return;
    }
    if (m_pLogModel->rowCount() == 0) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    m_pExport->start(RecordExport::Log, QStringLiteral("WarnMessage_%1.csv"),
                     m_controls.title->text(), m_SelectionShown, m_LineShown,
                     m_pPaging->count());
}
