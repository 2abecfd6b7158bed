#pragma once

#include "app/startupplantreader.h"
#include "app/waitingdialog.h"
#include "db/databasesql.h"
#include "db/shiftinfo.h"
#include "jobs/job.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>
#include <QThread>
#include <QVector>

class DetectDataDB;
class JobRunner;
class JobThread;
class LogPage;
class ModelDB;
class PlantAddress;
class PlantDatabase;
class ProductionPage;
class QPushButton;
class QualityPage;
class RecordDatabase;
class QTimer;
class QTranslator;
class StartupWork;
class StatisticsPage;
class ViewerSettings;

namespace Ui {
class zrReportClass;
}

// The record viewer's one window: production records, production statistics
// and logs on three pages.
//
// The window owns navigation, the database objects, the job runner, the
// prompts, the waiting dialog, start-up and shutdown. Each page owns its
// period and shift, its filters, its queries and their workers, its table,
// paging and export; its buttons are connected to it.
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

signals:
    // A job the operator waited for has ended.
    void sgFinish();

protected:
    // Closing while the operator waits for a job asks whether to cancel it.
    void closeEvent(QCloseEvent *event) override;

protected slots:
    void onSetCurrentIndex(int nIndex);
    void handleResults(QString str);

private:
    // The databases the settings name, opened where they can be read; the
    // start-up reading of the tables and shifts runs on a worker.
    QStringList openDatabases(const ViewerSettings &settings);
    void startStartupWork(const ViewerSettings &settings);
    void checkPlant(const PlantAddress &address, StartupWork *startup);
    void takePlant(const StartupPlantReader::Result &plant);
    void offerPlantShifts();
    // What the production and statistics pages and the job runner read: the plant's
    // database where the settings name it, else the station's file.
    RecordDatabase *recordDatabase() const;
    // The production, statistics and log pages' check before a job: the plant's server is no
    // file, and what goes wrong with it the job itself tells.
    DataBaseSql::FileCheck productionCheck();
    void takeShifts(const ShiftMap &shifts);
    void showSettingsNotes(const ViewerSettings &settings);
    void startWindowJobs();
    void setUpPages(const QString &rollupFile, const QString &toleranceFile);
    void setUpProductionPage();
    void setUpStatisticsPage(const QString &rollupFile);
    QPushButton *addPrintButton();
    void setUpLogPage();
    void setUpKeyboard();
    void rememberChoices();
    void setUpQualityPage(const QString &toleranceFile, const QString &rollupFile);
    // The navigation entry's text of `page`.
    QString pageName(QWidget *page) const;
    void fitNavigation();
    void fitScreen();
    void onJobStarted(Job *job);
    void onJobEnded(Job *job, Job::Outcome outcome);
    void showNotice(QMessageBox::Icon icon, const QString &text);

    ProductionPage *productionPage() const;
    StatisticsPage *statisticsPage() const;
    LogPage *logPage() const;

    // Whether the database file can be read before a page's job starts: a
    // replaced file has been reopened (and said so), a missing or unusable
    // one reported.
    DataBaseSql::FileState checkDatabaseFile();
    // What to do about a database file that is not there.
    QString missingDatabaseText() const;
    // What is wrong with a database path that names no database file.
    QString unusableDatabaseText() const;

    Ui::zrReportClass *ui = nullptr;

    // The quality page, made here: the form holds the other three.
    QualityPage *m_pQualityPage = nullptr;

    // --- application shell ---
    DetectDataDB *m_pDetectDB = nullptr;
    PlantDatabase *m_pPlantDB = nullptr;
    // Every line's shifts, as the plant holds them.
    PlantShifts m_PlantShifts;
    ModelDB *m_pModelDB = nullptr;
    JobRunner *m_pJobs = nullptr;
    WaitingDialog m_WaitingDlg;
    QPushButton *m_pPrintReport = nullptr;
    QVector<QTranslator *> m_Translators;

    // --- retention clean-up ---
    // Reads "cleanupDays" (production records of the last N days are kept)
    // and "logKeep" (the newest N alarm and running-state records are kept);
    // when either is set, a pass runs shortly after start-up and then daily.
    void scheduleCleanup(const ViewerSettings &settings);
    void startCleanupPass();
    int m_nCleanupDays = 0;
    int m_nLogKeep = 0;
    // The statistics' roll-up, which forgets the days a clean-up deletes from.
    QString m_strRollupFile;
    QTimer *m_pCleanupTimer = nullptr;
    // The window's own work on its database (the station's file or the
    // plant), the start-up reads and the clean-up passes, one job after another.
    JobThread *m_pWindowJobs = nullptr;
};
