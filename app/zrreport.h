#pragma once

#include "app/waitingdialog.h"
#include "db/shiftinfo.h"
#include "jobs/job.h"

#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QModelIndex>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <QVector>

class CheckData;
class CountData;
class DetectDataDB;
class JobRunner;
class JobThread;
class LogPage;
class ModelDB;
class ProductionPage;
class QSettings;
class QTimer;
class QTranslator;
class StatisticsPage;

namespace Ui {
class zrReportClass;
}

// The record viewer's one window: production records, production statistics
// and logs on three pages.
//
// The window owns the database, the long-lived workers, the periods and
// shifts, the prompts and the waiting dialog; each page owns its table,
// paging and export. The slots the form connects stay here and hand over to
// their page.
class zrReport : public QMainWindow
{
    Q_OBJECT
public:
    explicit zrReport(QWidget *parent = nullptr);
    ~zrReport() override;

    // Start-up
    void initConnections();
    void initView();
    void setModelList(QStringList names);

    // Interface language
    void applyLanguage(QString language);
    void loadTranslations(QString path);
    void installTranslation(QString file);

    // Prompts
    bool showPrompt(QMessageBox::Icon icon, QString title, QString text, int kind);

    // Queries the long-lived workers run
    void startHistoryQuery(QString start, QString end, QString model);
    void startCountQuery(QString time1, QString time2);

signals:
    void sgSetCurrentIndex(int);
    // A job the operator waited for has ended.
    void sgFinish();
    void operateCount(QVariantMap m_Map);
    void operateHistory(QVariantMap m_map);
    void sgshowMsg();

protected:
    // Closing while the operator waits for a job asks whether to cancel it.
    void closeEvent(QCloseEvent *event) override;

protected slots:
    void SlotEditTime();
    void onCheckButton();
    void onHistoryButton();
    void onSetCurrentIndex(int nIndex);
    void handleResults(QString str);
    void onShowMessage(QString str);
    void onProgressForTsk(QVariantMap m_map);
    void handleResultsHistory(QVariantMap Mapstr, QSqlQuery sql);
    void onShowMsg();
    void handleResultsCount(const QString &result, const QMap<QString, int> &counts);
    void onLogButton();
    void SlotCombox(int index);
    void onTableViewClick(QModelIndex mIndex);

private:
    void startWorkers(const QString &rollupFile);
    void setUpPages();
    // The navigation entry's text of `page`.
    QString pageName(QWidget *page) const;
    void fitNavigation();
    void fitScreen();
    void onJobStarted(Job *job);
    void onJobEnded(Job *job, Job::Outcome outcome);
    void showNotice(QMessageBox::Icon icon, const QString &text);
    // Each page shows its period in its labels.
    void showPeriods();

    ProductionPage *productionPage() const;
    StatisticsPage *statisticsPage() const;
    LogPage *logPage() const;

    // Query dispatch
    // Whether the database file can be read before a job starts: a replaced
    // file is reopened (and said so), a missing one is reported.
    bool databaseReady();
    void queryHistory();
    void queryLog();
    void followClockWithLogEnd();
    // The log page follows the line live: its period, the end moved along
    // with the clock, is counted again.
    void refreshLiveLog();
    // A bound the operator has changed ends following its page live.
    void stopLiveWith(const QDateTime *bound);
    void queryCount();
    // Sets a query's busy flag; false, after telling the operator, while the
    // flag is set or the page's query still runs.
    bool claimQuery(bool &busy, bool running);
    // Shows why a period does not fit the chosen shift and returns false.
    bool checkPeriod(const QDateTime &start, const QDateTime &end, const QString &shift,
                     const QString &shiftDateMessage);
    void applyShift(const QString &shift, QDateTime &start, QDateTime &end) const;

    Ui::zrReportClass *ui = nullptr;

    // --- application shell ---
    DetectDataDB *m_pDetectDB = nullptr;
    ModelDB *m_pModelDB = nullptr;
    JobRunner *m_pJobs = nullptr;
    QThread m_WorkThreadCount;
    QThread m_WorkThreadCheckHistory;
    CountData *m_pCountData = nullptr;
    CheckData *m_pCheckData = nullptr;
    WaitingDialog m_WaitingDlg;
    QVector<QTranslator *> m_Translators;

    // --- query dispatch ---
    bool m_bHistoryBusy = false;
    bool m_bLogBusy = false;
    bool m_bCountBusy = false;

    // --- periods and shifts ---
    ShiftMap m_ShiftMap;
    QDateTime m_HistoryStart;
    QDateTime m_HistoryEnd;
    QDateTime m_CountStart;
    QDateTime m_CountEnd;
    QDateTime m_LogStart;
    QDateTime m_LogEnd;
    // True until the operator sets the log end: until then each log query
    // moves it to the current time.
    bool m_bLogEndFollowsClock = true;
    QTime m_DayStart;
    QTime m_DayEnd;

    // --- retention clean-up ---
    // Reads "cleanupDays" (production records of the last N days are kept)
    // and "logKeep" (the newest N alarm and running-state records are kept);
    // when either is set, a pass runs shortly after start-up and then daily.
    void scheduleCleanup(const QSettings &settings);
    void startCleanupPass();
    int m_nCleanupDays = 0;
    int m_nLogKeep = 0;
    QTimer *m_pCleanupTimer = nullptr;
    // Runs the passes.
    JobThread *m_pCleanup = nullptr;
};
