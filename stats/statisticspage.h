#pragma once

#include "browse/periodchoice.h"
#include "db/databasesql.h"
#include "db/productioncounts.h"
#include "stats/statisticsrequest.h"

#include <QDateTime>
#include <QMap>
#include <QMessageBox>
#include <QPicture>
#include <QSizeF>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class CountCharts;
class Job;
class JobRunner;
class JobThread;
class LineBox;
class QLabel;
class QPushButton;
class QReportWidget;
class QScrollArea;
class RecordDatabase;
class ShiftReport;
class StatisticsResult;
class StatisticsRollup;
class StatisticsSource;

// The statistics page: a period's production counted per model, with the
// total, drawn as charts, and their export as CSV and as a PDF report. It
// owns its period and shift, its job thread with the per-day roll-up kept
// there, the counts shown and the request they were counted for. Over the
// plant it has a line box, and counts one line or all lines.
//
// A statistics run is a waited job on the page's thread; between runs the
// roll-up's stored days are counted again there, as background jobs.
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
        QPushButton *printReport = nullptr;
        CountCharts *charts = nullptr;
        QScrollArea *reportArea = nullptr;
        QLabel *startCaption = nullptr;
        QLabel *endCaption = nullptr;
    };
    explicit StatisticsPage(QWidget *parent = nullptr);
    ~StatisticsPage() override;

    // A stored day of the roll-up is counted again this often, between runs,
    // once the first run has made the roll-up.
    static constexpr int RollupCheckEverySecs = 5;

    // `rollupFile`: the per-day roll-up the job thread keeps for a line's
    // file; empty for none.
    void setUp(const Controls &controls, RecordDatabase *db, JobRunner *jobs,
               DataBaseSql::FileCheck fileCheck, const QString &rollupFile);
    // The page's name, the report's title until the first result.
    void setName(const QString &name);
    void setShifts(const ShiftMap &shifts);
    // The line box over the plant; null over a line's file.
    LineBox *lineBox() const { return m_pLines; }
    void showPeriod(const QDateTime &start, const QDateTime &end);

    bool isCounting() const;

    // The query button: the counts of the period and shift chosen.
    void query();
    // Counts `request` as a job of the page's thread; the run's job ends
    // once its answer is shown.
    void startCount(const StatisticsRequest &request);
    void exportCount();
    // Appends the counts shown to the CSV file at `path`; false when the
    // file could not be written, which then stays as it was.
    void exportReport();
    // Starts writing the PDF report of the result shown to `path`: the
    // charts are drawn now, the file is written by the job returned, which
    // ends as done once the whole file is there, else the file there stays
    // as it was. The operator is told how it ended.
    Job *writeReport(const QString &path);
    // Prints the report of the result shown on a printer the operator
    // chooses in the print dialog.
    void printReport();
    // Another page's part of the report: `page` gives its picture, drawn at
    // `layoutSize`, when the report is made; a null picture adds no page.
    void addReportPage(std::function<QPicture()> page, const QSizeF &layoutSize);

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);
    // A note for the status bar.
    void statusNote(const QString &text);

private:
    void setUpReport();
    ShiftReport shownReport() const;
    // The answer of the run of `request`: its counts, which this page takes over.
    void showCounts(const StatisticsRequest &request, const StatisticsResult &result);
    static QString resultTitle(const StatisticsRequest &request);
    void countFailed(const QString &reason);
    // Stores the days the run counted again, once its answer is out.
    void keepRecounted();
    // Counts one stored day of the roll-up again, unless a run is under way.
    void checkRollup();
    void connectControls();
    void showCharts();
    // The shift of the counts shown and its hours, for their headings.
    QString shiftShown() const;

    Controls m_controls;
    JobRunner *m_pJobs = nullptr;
    std::unique_ptr<const StatisticsSource> m_pSource;
    // The plant's line box; null over a line's file.
    LineBox *m_pLines = nullptr;
    // Runs the page's work: the statistics runs, the roll-up's checks and
    // the report's PDF.
    JobThread *m_pJobThread = nullptr;
    // Used on m_pJobThread's thread only, by the jobs that share it.
    std::shared_ptr<StatisticsRollup> m_pRollup;
    int m_nRunStream = 0;
    int m_nCheckStream = 0;
    QTimer m_RollupChecks;
    DataBaseSql::FileCheck m_fileCheck;
    PeriodChoice *m_pPeriod = nullptr;
    QReportWidget *m_pReportWidget = nullptr;
    // Set while the query button's press is checked and started.
    bool m_bChecking = false;
    QMap<QString, int> m_CountMap;
    // The request of the counts shown, and those counts.
    StatisticsRequest m_Counted;
    ProductionCounts m_CountedCounts;
    bool m_bCounted = false;
    QVector<QPair<std::function<QPicture()>, QSizeF>> m_reportPages;
};
