/*
 * Turns the chosen period, shift and line into a request, has it counted on the job thread and
 * shows the answer as table and charts. query() checks the input and passes a StatisticsRequest to
 * startCount(); the answer arrives in showCounts(), which replaces m_Counted, m_CountedCounts and
 * m_CountMap together. The CSV, PDF and print paths take their counts from those members, so
 * moving the controls afterwards doesn't change what is exported. setUp() must run before the
 * other calls, because it creates the period choice, the job thread and the report widget they
 * use.
 */
#include "stats/statisticspage.h"

#include "browse/busyclaim.h"
#include "browse/linebox.h"
#include "browse/periodcaptions.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "export/countfile.h"
#include "export/exportoutcome.h"
#include "export/exportpath.h"
#include "jobs/job.h"
#include "jobs/jobrunner.h"
#include "jobs/jobthread.h"
#include "stats/countcharts.h"
#include "stats/qreportwidget.h"
#include "stats/shiftreport.h"
#include "stats/shiftreportjob.h"
#include "stats/statisticsresult.h"
#include "stats/statisticsrollup.h"
#include "stats/statisticssource.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

StatisticsPage::StatisticsPage(QWidget *parent)
    : QWidget(parent)
{
}

// The job thread ends first: the roll-up's connection closes on it.
StatisticsPage::~StatisticsPage()
{
    m_RollupChecks.stop();
    // Deleted here and not left to the QObject parent, which deletes its children only after this
    // class's members, the roll-up pointer among them, are gone.
    delete m_pJobThread;
}

void StatisticsPage::setUp(const Controls &controls, RecordDatabase *db, JobRunner *jobs,
                           DataBaseSql::FileCheck fileCheck, const QString &rollupFile)
{
    m_controls = controls;
    m_pJobs = jobs;
    // The source comes before the roll-up, since it decides whether the roll-up gets a file. With
    // an empty path hasFile() is false, and startCount() then neither queues a store job nor
    // starts the check timer.
    m_pSource = StatisticsSource::of(*db);
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("statistics page"), this);
    m_pRollup = std::make_shared<StatisticsRollup>(m_pSource->keepsRollupFile() ? rollupFile
                                                                                : QString());
    // Runs and checks have separate streams, so that a new run can cancel the checks alone and
    // isCounting() doesn't take a check for a run.
    m_nRunStream = m_pJobThread->newStream();
    m_nCheckStream = m_pJobThread->newStream();
    m_RollupChecks.setInterval(RollupCheckEverySecs * 1000);
    connect(&m_RollupChecks, &QTimer::timeout, this, &StatisticsPage::checkRollup);
    m_fileCheck = std::move(fileCheck);
    m_pPeriod = new PeriodChoice(controls.period, this);
    PeriodCaptions::align(controls.startCaption, controls.endCaption);
    setUpReport();
    connectControls();
    if (m_pSource->hasLines()) {
        m_pLines = new LineBox(controls.period.shift, m_pJobThread, this);
        // Named apart from the production page's box, as the form names its boxes.
        m_pLines->box()->setObjectName(QStringLiteral("comboBox_Line_Calculate"));
        m_pLines->fill();
    }
}

// The report sits in the page's scroll area, with room beside it.
void StatisticsPage::setUpReport()
{
    auto *layout = new QGridLayout;
    // Made without a parent: setLayout() below hands it to the container, and the scroll area then
    // owns the container.
    m_pReportWidget = new QReportWidget(QString(), nullptr);
    layout->addWidget(m_pReportWidget, 0, 0);
    layout->addLayout(new QVBoxLayout, 0, 1);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *container = new QWidget;
    container->setLayout(layout);
    // The layout has to be in place before this call, or the scroll area would not show the
    // contents properly.
    m_controls.reportArea->setWidget(container);
    m_pReportWidget->Clear();
}

void StatisticsPage::connectControls()
{
    connect(m_controls.query, &QPushButton::clicked, this, &StatisticsPage::query);
    connect(m_controls.exportCsv, &QPushButton::clicked, this, &StatisticsPage::exportCount);
    connect(m_controls.exportReport, &QPushButton::clicked, this, &StatisticsPage::exportReport);
    // The print button is the one button here that a form may leave out.
    if (m_controls.printReport)
        connect(m_controls.printReport, &QPushButton::clicked, this, &StatisticsPage::printReport);
}

void StatisticsPage::setName(const QString &name)
{
    m_pReportWidget->SetTitle(name);
}

void StatisticsPage::setShifts(const ShiftMap &shifts)
{
    m_pPeriod->setShifts(shifts, tr("全天"));
}

void StatisticsPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pPeriod->showPeriod(start, end);
}

void StatisticsPage::query()
{
    if (!DataBaseSql::canRead(m_fileCheck()))
        return;
    // The claim covers the time until this call returns, isCounting() the time after the run has
    // started. Together they refuse a second press at either stage.
    const BusyClaim claim(m_bChecking);
    if (!claim.isClaimed() || isCounting()) {
        emit promptRequested(QMessageBox::Information, tr("正在查询数据，请稍后"));
        return;
    }
    const QString problem =
        m_pPeriod->problem(tr("您选择的日期不合理，请您重新起始日期，再查询"));
    if (!problem.isEmpty()) {
        emit promptRequested(QMessageBox::Information, problem);
        return;
    }
    // Lines shipped since are offered with the next query.
    if (m_pLines)
        m_pLines->fill();
    // No line chosen, or no line box at all, gives a request without a line, which counts all
    // lines.
    startCount(StatisticsRequest(m_pPeriod->period(), m_pPeriod->shiftTitle(),
                                 m_pLines ? m_pLines->chosenLine() : std::nullopt));
}

bool StatisticsPage::isCounting() const
{
    return m_pJobThread->isRunning(m_nRunStream);
}

void StatisticsPage::startCount(const StatisticsRequest &request)
{
    // A check under way gives way to the run.
    m_pJobThread->cancelStream(m_nCheckStream);
    // The callback carries its own copy of the request, so the answer is shown under the period it
    // was counted for, whatever the controls say by then.
    m_pJobThread->run(
        JobSpec{tr("数据统计"), tr("正在查询数据"), true, m_nRunStream},
        m_pSource->count(request, m_pRollup),
        [this, request](const StatisticsResult &result) { showCounts(request, result); },
        [this](const QString &reason) { countFailed(reason); });
    if (m_pRollup->hasFile()) {
        keepRecounted();
        // Starting a running timer restarts it, so the next check is due a full 5 seconds after
        // the latest run was started, not after an earlier tick.
        m_RollupChecks.start();
    }
}

// A cancelled or failed run shows nothing: the counts before it stay, and a
// failure is told, never shown as counts of 0.
void StatisticsPage::showCounts(const StatisticsRequest &request, const StatisticsResult &result)
{
    m_pReportWidget->Clear();
    m_pReportWidget->SetTitle(resultTitle(request));
    m_CountMap = result.perModel();
    m_Counted = request;
    m_CountedCounts = result.counts();
    m_bCounted = true;
    showCharts();
    m_pReportWidget->SetData(m_CountMap);
    // The table shows an NG row even when nothing was counted under that key. For models A 3 and B
    // 2 with a total of 5, the rows added here are NG 0 and the total 5. They go to the widget
    // alone; m_CountMap stays as counted.
    if (!m_CountMap.contains(QStringLiteral("NG")))
        m_pReportWidget->AddItem(QStringLiteral("NG"), 0, true);
    m_pReportWidget->AddItem(tr("总数"), int(result.total()), true);
    m_pReportWidget->UpdateView();
}

// The title names the shift that narrows the counts, with its hours, and
// over the plant the line counted.
QString StatisticsPage::resultTitle(const StatisticsRequest &request)
{
    const QString hours = request.period().hours().caption(request.shiftName());
    const QString title = hours.isEmpty() ? tr("统计结果 ") : tr("统计结果 %1").arg(hours);
    // The line is filled in before the title is appended, so a percent sign in the title is not
    // taken for a placeholder. Line "L2" without shift hours gives "产线:L2 统计结果 ".
    return request.line() ? tr("产线:%1 ").arg(*request.line()) + title : title;
}

void StatisticsPage::countFailed(const QString &reason)
{
    emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
}

// Queued behind the run, so it writes once the run's answer is on its way.
void StatisticsPage::keepRecounted()
{
    // The job gets its own shared pointer, so it doesn't reach into the page from the job thread.
    const std::shared_ptr<StatisticsRollup> rollup = m_pRollup;
    m_pJobThread->run(
        JobSpec{tr("数据统计"), QString(), false, 0},
        [rollup](JobContext &) {
            // Storing comes first because a failed store is one of the things that leave a note.
            // Taking the note also empties it, so it is passed on once.
            rollup->keepRecounted();
            return rollup->takeNote();
        },
        [this](const QString &note) {
            if (!note.isEmpty())
                emit statusNote(note);
        });
}

// Between runs the stored days are counted again one at a time, so that
// records changed in place reach the roll-up within a bounded time.
void StatisticsPage::checkRollup()
{
    // A tick that meets a run or an unfinished check is dropped, not queued, so slow checks can't
    // pile up behind the timer. The next tick tries again.
    if (isCounting() || m_pJobThread->isRunning(m_nCheckStream))
        return;
    const std::shared_ptr<StatisticsRollup> rollup = m_pRollup;
    m_pJobThread->run(
        JobSpec{tr("数据统计"), QString(), false, m_nCheckStream},
        [rollup](JobContext &context) {
            // Without a line file there is nothing to check, and the job just answers false. The
            // answer isn't used either way.
            DataBaseSql *db = context.lineFile();
            return db && rollup->checkNext(*db);
        },
        [](bool) {});
}

void StatisticsPage::showCharts()
{
    m_controls.charts->showCounts(m_CountedCounts, m_Counted.period().start(),
                                  m_Counted.period().end());
}

void StatisticsPage::exportCount()
{
    // An empty map means no result yet or a result without any model. The report and the print ask
    // m_bCounted instead, so they also accept a result that counted nothing.
    if (m_CountMap.isEmpty()) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    const QString path = ExportPath::ask(QStringLiteral("Data_%1.csv"), ExportPath::Existing::Append);
    if (path.isEmpty())
        return;
    const CountFile file(m_Counted.period(), m_Counted.shiftName(), m_CountMap);
    QString reason;
    // Unlike the PDF, the CSV is written directly in this call, so its result is mapped to a job
    // outcome by hand to share the same messages.
    const bool written = file.write(path, &reason);
    ExportOutcome::tell(written ? Job::Outcome::Done : Job::Outcome::Failed, path,
                        [this](QMessageBox::Icon icon, const QString &text) {
                            emit promptRequested(icon, text);
                        },
                        reason);
}

void StatisticsPage::exportReport()
{
    if (!m_bCounted) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    const QString path = ExportPath::ask(QStringLiteral("Report_%1.pdf"));
    if (!path.isEmpty())
        writeReport(path);
}

void StatisticsPage::addReportPage(std::function<QPicture()> page, const QSizeF &layoutSize)
{
    // The function is kept as long as this page and called anew for each report written or
    // printed, so whatever it captures must live that long.
    m_reportPages.append({std::move(page), layoutSize});
}

// Expects a result to be shown: exportReport() checks that before it calls. The job's own answer
// is ignored because the ended signal tells success, failure and cancelling apart.
Job *StatisticsPage::writeReport(const QString &path)
{
    // The job holds the only copy of the report, charts drawn here.
    Job *job = m_pJobThread->run(JobSpec{tr("报告导出"), QString(), false, 0},
                                 ShiftReportJob(shownReport(), path), [](bool) {});
    // One report at a time: a second writer on the same file would race the first.
    m_controls.exportReport->setEnabled(false);
    connect(job, &Job::ended, this, [this, path](Job::Outcome outcome) {
        // Enabled again whatever the outcome, so that a failed or cancelled report can be tried
        // once more.
        m_controls.exportReport->setEnabled(true);
        ExportOutcome::tell(outcome, path, [this](QMessageBox::Icon icon, const QString &text) {
            emit promptRequested(icon, text);
        });
    });
    return job;
}

// The report of the result shown, with the pages other pages add to it.
ShiftReport StatisticsPage::shownReport() const
{
    ShiftReport report(m_Counted.period().start(), m_Counted.period().end(), shiftShown(),
                       m_CountedCounts);
    // Added pages follow in the order they were registered. Each picture is drawn now, on the
    // calling thread, so it shows the other page's present state.
    for (const auto &[page, size] : m_reportPages) {
        const QPicture picture = page();
        if (!picture.isNull())
            report.addPage(picture, size);
    }
    return report;
}

void StatisticsPage::printReport()
{
    if (!m_bCounted) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so A4 is the starting choice and the operator can still change
    // it.
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(tr("打印报告"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing runs in this call, without a job, and returns when the report has been handed over
    // or has failed.
    if (!shownReport().print(printer))
        emit promptRequested(QMessageBox::Warning, tr("报告打印失败，请检查打印机后重试"));
}

QString StatisticsPage::shiftShown() const
{
    const QString hours =
        m_Counted.period().hours().caption(m_Counted.shiftName());
    // The plain shift name stands in when the period has no hours to caption.
    return hours.isEmpty() ? m_Counted.shiftName() : hours;
}
