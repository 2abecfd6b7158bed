#include "stats/statisticspage.h"

#include "browse/periodcaptions.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "db/timetext.h"
#include "export/csvwriter.h"
#include "export/exportoutcome.h"
#include "export/exportpath.h"
#include "jobs/job.h"
#include "jobs/jobthread.h"
#include "stats/countcharts.h"
#include "stats/qreportwidget.h"
#include "stats/shiftreport.h"
#include "stats/shiftreportjob.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

StatisticsPage::StatisticsPage(QWidget *parent)
    : QWidget(parent)
{
}

StatisticsPage::~StatisticsPage() = default;

void StatisticsPage::setUp(DataBaseSql *db, JobRunner *jobs)
{
    m_pDB = db;
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("statistics page"), this);
    m_pStart = findChild<QLabel *>(QStringLiteral("label_Time1_Count"));
    m_pEnd = findChild<QLabel *>(QStringLiteral("label_Time2_Count"));
    m_pShiftBox = findChild<QComboBox *>(QStringLiteral("comboBox_Banci_Calculate"));
    m_pCharts = findChild<CountCharts *>(QStringLiteral("widget_Charts"));
    m_pReportButton = findChild<QPushButton *>(QStringLiteral("pushButton_SaveReport"));
    PeriodCaptions::align(findChild<QLabel *>(QStringLiteral("label_22")),
                          findChild<QLabel *>(QStringLiteral("label_20")));

    // The report sits in the page's scroll area, with room beside it.
    auto *layout = new QGridLayout;
    m_pReportWidget = new QReportWidget(QString(), nullptr);
    layout->addWidget(m_pReportWidget, 0, 0);
    layout->addLayout(new QVBoxLayout, 0, 1);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *container = new QWidget;
    container->setLayout(layout);
    findChild<QScrollArea *>(QStringLiteral("scrollArea"))->setWidget(container);
    m_pReportWidget->Clear();
}

void StatisticsPage::setName(const QString &name)
{
    m_pReportWidget->SetTitle(name);
}

void StatisticsPage::setShifts(const QStringList &names)
{
    m_pShiftBox->clear();
    m_pShiftBox->addItem(tr("全天"));
    m_pShiftBox->addItems(names);
}

void StatisticsPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pStart->setText(TimeText::of(start));
    m_pEnd->setText(TimeText::of(end));
}

QString StatisticsPage::shift() const
{
    return m_pShiftBox->currentText();
}

QString StatisticsPage::periodStart() const
{
    return m_pStart->text();
}

QString StatisticsPage::periodEnd() const
{
    return m_pEnd->text();
}

QVariantMap StatisticsPage::startCountQuery(const QString &time1, const QString &time2, Job *job)
{
    m_pCountJob = job;
    m_strCountFailure.clear();
    m_strCountingStart = time1;
    m_strCountingEnd = time2;
    m_strCountingShift = shift();
    m_CountingCounts = ProductionCounts();
    const QVariantMap condition{{QStringLiteral("Type"), 4},
                          {QStringLiteral("time1"), time1},
                          {QStringLiteral("time2"), time2},
                          {QStringLiteral("CheckType"), QStringLiteral("Count")}};
    const QString modelSql = m_pDB->buildQuerySql(condition);
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    return {{QStringLiteral("SqlCount"), m_pDB->buildQuerySql(counting)},
            {QStringLiteral("SqlCheck"), modelSql},
            {QStringLiteral("Condition"), condition}};
}

void StatisticsPage::showCounts(const QString &result, const QMap<QString, int> &counts)
{
    Job *job = m_pCountJob;
    m_pCountJob.clear();
    // A cancelled or failed run shows nothing: the counts before it stay, and
    // a failure is told, never shown as counts of 0.
    const bool cancelled = job && job->isCancelRequested();
    if (cancelled || !m_strCountFailure.isEmpty()) {
        if (job)
            job->finish(cancelled ? Job::Outcome::Cancelled : Job::Outcome::Failed);
        if (!cancelled)
            emit promptRequested(QMessageBox::Warning, ReadFailure::warning(m_strCountFailure));
        return;
    }
    m_pReportWidget->Clear();
    m_pReportWidget->SetTitle(tr("统计结果 "));
    m_CountMap = counts;
    m_strCountedStart = m_strCountingStart;
    m_strCountedEnd = m_strCountingEnd;
    m_strCountedShift = m_strCountingShift;
    m_CountedCounts = m_CountingCounts;
    m_bCounted = true;
    showCharts();
    m_pReportWidget->SetData(m_CountMap);
    if (!counts.contains(QStringLiteral("NG")))
        m_pReportWidget->AddItem(QStringLiteral("NG"), 0, true);
    m_pReportWidget->AddItem(tr("总数"), result.toInt(), true);
    m_pReportWidget->UpdateView();
    if (job)
        job->finish(Job::Outcome::Done);
}

void StatisticsPage::showCountProgress(qint64 counted, qint64 total)
{
    if (m_pCountJob)
        m_pCountJob->setProgress(counted, total, tr("已分类 %1 / %2 条").arg(counted).arg(total));
}

void StatisticsPage::takeCounts(const ProductionCounts &counts)
{
    m_CountingCounts = counts;
}

void StatisticsPage::showCharts()
{
    m_pCharts->showCounts(m_CountedCounts,
                          QDateTime::fromString(m_strCountedStart, TimeText::format()),
                          QDateTime::fromString(m_strCountedEnd, TimeText::format()));
}

void StatisticsPage::countFailed(const QString &reason)
{
    m_strCountFailure = reason;
}

void StatisticsPage::exportCount()
{
    if (m_CountMap.isEmpty()) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    const QString path = ExportPath::ask(QStringLiteral("Data_%1.csv"), ExportPath::Existing::Append);
    if (path.isEmpty())
        return;
    ExportOutcome::tell(writeCountCsv(path) ? Job::Outcome::Done : Job::Outcome::Failed,
                        [this](QMessageBox::Icon icon, const QString &text) {
                            emit promptRequested(icon, text);
                        });
}

bool StatisticsPage::writeCountCsv(const QString &path) const
{
    CsvWriter writer(path, CsvWriter::Mode::Append);
    if (!writer.open())
        return false;
    // The bounds are those of the run counted, each with its own time of day.
    writer.writeRow({tr("从%1到%2统计的数据如下").arg(m_strCountedStart, m_strCountedEnd)});
    writer.writeRow({tr("序号"), tr("型号"), tr("数量")});
    int number = 0;
    int sum = 0;
    for (auto it = m_CountMap.cbegin(); it != m_CountMap.cend(); ++it) {
        writer.writeRow({QString::number(++number), it.key(), QString::number(it.value()),
                         QString()});
        sum += it.value();
    }
    if (!m_CountMap.contains(QStringLiteral("NG")))
        writer.writeRow({QString::number(++number), QStringLiteral("NG"), QStringLiteral("0")});
    writer.writeRow({QString::number(++number), tr("总数"), QString::number(sum)});
    writer.writeTimeStamp(tr("时间:"));
    writer.writeRow({tr("用户:"), CsvWriter::user(), QString()});
    return writer.commit();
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

Job *StatisticsPage::writeReport(const QString &path)
{
    // The job holds the only copy of the report, charts drawn here.
    const ShiftReport report(QDateTime::fromString(m_strCountedStart, TimeText::format()),
                             QDateTime::fromString(m_strCountedEnd, TimeText::format()),
                             m_strCountedShift, m_CountedCounts);
    Job *job = m_pJobThread->run(JobSpec{tr("报告导出"), QString(), false, 0},
                                 ShiftReportJob(report, path), [](bool) {});
    // One report at a time: a second writer on the same file would race the first.
    m_pReportButton->setEnabled(false);
    connect(job, &Job::ended, this, [this](Job::Outcome outcome) {
        m_pReportButton->setEnabled(true);
        ExportOutcome::tell(outcome, [this](QMessageBox::Icon icon, const QString &text) {
            emit promptRequested(icon, text);
        });
    });
    return job;
}
