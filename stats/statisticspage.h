#pragma once

#include "db/productioncounts.h"

#include <QDateTime>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CountCharts;
class DataBaseSql;
class Job;
class JobRunner;
class JobThread;
class QComboBox;
class QDateTime;
class QLabel;
class QPushButton;
class QReportWidget;

// The statistics page: a period's production counted per model, with the
// total, drawn as charts, and their export as CSV and as a PDF report. It
// owns the counts shown and the period and shift they were counted for.
//
// The report is written in the background, a job of its own: the window
// stays usable, the report button is disabled until the file is written,
// and closing the window cancels the job, which leaves the file as it was.
//
// Its children come from the window's form; setUp() binds them.
class StatisticsPage : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsPage(QWidget *parent = nullptr);
    ~StatisticsPage() override;

    void setUp(DataBaseSql *db, JobRunner *jobs);
    // The page's name, the report's title until the first result.
    void setName(const QString &name);
    void setShifts(const QStringList &names);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    QString shift() const;
    QString periodStart() const;
    QString periodEnd() const;
    bool isCounting() const { return !m_pCountJob.isNull(); }

    // The statistics worker's request for the counts of a period; `job`
    // ends when its answer is shown.
    QVariantMap startCountQuery(const QString &time1, const QString &time2, Job *job);
    // The worker's answer: the total and the counts per model, which this
    // page takes over.
    void showCounts(const QString &result, const QMap<QString, int> &counts);
    // The worker's counts per model and per hour of the run under way, drawn
    // once that run's answer is shown.
    void takeCounts(const ProductionCounts &counts);
    // The worker could not read the counts of the run under way.
    void countFailed(const QString &reason);
    // How far the run under way has come.
    void showCountProgress(qint64 counted, qint64 total);
    void exportCount();
    // Appends the counts shown to the CSV file at `path`; false when the
    // file could not be written, which then stays as it was.
    bool writeCountCsv(const QString &path) const;
    void exportReport();
    // Starts writing the PDF report of the result shown to `path`: the
    // charts are drawn now, the file is written by the job returned, which
    // ends as done once the whole file is there, else the file there stays
    // as it was. The operator is told how it ended.
    Job *writeReport(const QString &path);

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);

private:
    void showCharts();

    DataBaseSql *m_pDB = nullptr;
    // Runs the page's work: the report's PDF.
    JobThread *m_pJobThread = nullptr;
    CountCharts *m_pCharts = nullptr;
    QReportWidget *m_pReportWidget = nullptr;
    QPointer<Job> m_pCountJob;
    QMap<QString, int> m_CountMap;
    // Period of the run whose counts are shown, as the labels showed it.
    QString m_strCountedStart;
    QString m_strCountedEnd;
    QString m_strCountingStart;
    QString m_strCountingEnd;
    QString m_strCountFailure;
    QString m_strCountingShift;
    QString m_strCountedShift;
    // The counts of the run under way, and those of the result shown.
    ProductionCounts m_CountingCounts;
    ProductionCounts m_CountedCounts;
    bool m_bCounted = false;

    QLabel *m_pStart = nullptr;
    QLabel *m_pEnd = nullptr;
    QComboBox *m_pShiftBox = nullptr;
    QPushButton *m_pReportButton = nullptr;
};
