#pragma once

#include "browse/periodchoice.h"
#include "db/databasesql.h"
#include "db/productioncounts.h"
#include "stats/statisticsrequest.h"

#include <QDateTime>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QVariantMap>
#include <QThread>
#include <QWidget>

#include <functional>

class CountCharts;
class CountData;
class Job;
class JobRunner;
class JobThread;
class QLabel;
class QPushButton;
class QReportWidget;
class QScrollArea;

// The statistics page: a period's production counted per model, with the
// total, drawn as charts, and their export as CSV and as a PDF report. It
// owns its period and shift, its statistics worker (on a thread of its own),
// the counts shown and the request they were counted for.
//
// The report is written in the background, a job of its own: the window
// stays usable, the report button is disabled until the file is written,
// and closing the window cancels the job, which leaves the file as it was.
class StatisticsPage : public QWidget
{
    Q_OBJECT
public:
    // The page's widgets, made by the window's form.
    struct Controls
    {
        PeriodChoice::Controls period;
        QPushButton *query = nullptr;
        QPushButton *exportCsv = nullptr;
        QPushButton *exportReport = nullptr;
        CountCharts *charts = nullptr;
        QScrollArea *reportArea = nullptr;
        QLabel *startCaption = nullptr;
        QLabel *endCaption = nullptr;
    };
    // Whether the database file can be read before a job starts; the
    // operator has been told of a replaced or missing file.
    using FileCheck = std::function<DataBaseSql::FileState()>;

    explicit StatisticsPage(QWidget *parent = nullptr);
    ~StatisticsPage() override;

    // `rollupFile`: the per-day roll-up the worker keeps; empty for none.
    void setUp(const Controls &controls, DataBaseSql *db, JobRunner *jobs, FileCheck fileCheck,
               const QString &rollupFile);
    // The page's name, the report's title until the first result.
    void setName(const QString &name);
    void setShifts(const ShiftMap &shifts);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    bool isCounting() const { return !m_pCountJob.isNull(); }

    // The query button: the counts of the period and shift chosen.
    void query();
    // Counts `request` on the page's worker; the run's job ends once its
    // answer is shown.
    void startCount(const StatisticsRequest &request);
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
    // A note for the status bar.
    void statusNote(const QString &text);

private:
    void setUpWorker(const QString &rollupFile);
    void setUpReport();
    void connectControls();
    void showCharts();
    // The shift of the counts shown and its hours, for their headings.
    QString shiftShown() const;

    Controls m_controls;
    DataBaseSql *m_pDB = nullptr;
    JobRunner *m_pJobs = nullptr;
    // Runs the page's work: the report's PDF.
    JobThread *m_pJobThread = nullptr;
    FileCheck m_fileCheck;
    PeriodChoice *m_pPeriod = nullptr;
    QThread m_CountThread;
    // Lives on m_CountThread; deleted once that has ended.
    CountData *m_pWorker = nullptr;
    QReportWidget *m_pReportWidget = nullptr;
    QPointer<Job> m_pCountJob;
    // Set while the query button's press is checked and started.
    bool m_bChecking = false;
    QMap<QString, int> m_CountMap;
    // The request of the run under way, and that of the counts shown.
    StatisticsRequest m_Counting;
    StatisticsRequest m_Counted;
    QString m_strCountFailure;
    // The counts of the run under way, and those of the result shown.
    ProductionCounts m_CountingCounts;
    ProductionCounts m_CountedCounts;
    bool m_bCounted = false;
};
