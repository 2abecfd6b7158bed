#pragma once

#include "app/waitingdialog.h"
#include "db/shiftinfo.h"
#include "ui_zrreport.h"

#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QMessageBox>
#include <QModelIndex>
#include <QPointer>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <QVector>

class CheckData;
class CountData;
class DetectDataDB;
class ModelDB;
class QCompleter;
class QGridLayout;
class QReportWidget;
class QSettings;
class QStandardItemModel;
class QTimer;
class QTranslator;
class QVBoxLayout;
class WorkForDB;

// The record viewer's one window: production records, production statistics
// and logs on three pages.
//
// Its member functions live with the subsystem they belong to: construction,
// navigation and shutdown in app/, queries and tables in browse/, statistics
// in stats/, CSV files in export/, the period dialog in timepick/.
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

    // Prompts and waiting
    bool showPrompt(QMessageBox::Icon icon, QString title, QString text, int kind);
    void waitForFinish(QString title);

    // Production records
    void startHistoryQuery(QString start, QString end, QString model);
    void fillHistoryTable(QSqlQuery sql);

    // Log records
    QString logSql(bool count) const;
    void startLogQuery(int logType, QString start, QString end);
    void fillLogTable(QSqlQuery sql);

    // Statistics
    void startCountQuery(QString time1, QString time2);

    // CSV export
    bool writeCountCsv(QString path, QMap<QString, int> &counts);

signals:
    void sgSetCurrentIndex(int);
    void sgFinish();
    void operate(QString strTime, int ncount);
    void operateCount(QVariantMap m_Map);
    void operateHistory(QVariantMap m_map);
    void sgshowMsg();

protected slots:
    void SlotEditTime();
    void onCheckButton();
    void onHistoryButton();
    void onSetCurrentIndex(int nIndex);
    void onSaveCSVDone(int);
    void handleResults(QString str);
    void onShowMessage(QString str);
    void onProgressForTsk(QVariantMap m_map);
    void handleResultsHistory(QVariantMap Mapstr, QSqlQuery sql);
    void onShowMsg();
    void handleResultsCount(QString result, const QMap<QString, int> *p);
    void onLogButton();
    void onUpdateTableViewShow(QSqlQuery sql);
    void onUpdateTableViewShowlog(QSqlQuery sql);
    void onResultCountlog(int nCount);
    void onResultCount(int nCount);
    void SlotCombox(int index);
    void onSlowPixmap(QSqlQuery sql);
    void onTableViewClick(QModelIndex mIndex);

private:
    // Starts a one-job thread (query or export) that deletes itself when it
    // ends; shutdown waits for every such thread that is still running.
    void startJobThread(QThread *thread);
    void stopThreads();
    void startWorkers();

    // Export branches of the query buttons
    void exportHistory();
    void exportLog();
    void exportCount();

    Ui::zrReportClass ui;

    // --- application shell ---
    DetectDataDB *m_pDetectDB = nullptr;
    ModelDB *m_pModelDB = nullptr;
    QThread m_Workthread;
    QThread m_WorkThreadCount;
    QThread m_WorkThreadCheckHistory;
    WorkForDB *m_pWorkForDB = nullptr;
    CountData *m_pCountData = nullptr;
    CheckData *m_pCheckData = nullptr;
    WaitingDialog m_WaitingDlg;
    QVector<QTranslator *> m_Translators;
    QList<QPointer<QThread>> m_JobThreads;
    QStandardItemModel *m_pModel = nullptr;
    QCompleter *m_pCompleter = nullptr;
    QReportWidget *m_pReportWidget = nullptr;
    QWidget *m_pReportContainer = nullptr;
    QGridLayout *m_pReportLayout = nullptr;
    QVBoxLayout *m_pReportBox = nullptr;

    // --- periods and shifts ---
    ShiftMap m_ShiftMap;
    QDateTime m_HistoryStart;
    QDateTime m_HistoryEnd;
    QDateTime m_CountStart;
    QDateTime m_CountEnd;
    QDateTime m_LogStart;
    QDateTime m_LogEnd;
    QTime m_DayStart;
    QTime m_DayEnd;

    // --- query dispatch ---
    bool m_bHistoryBusy = false;
    bool m_bLogBusy = false;
    bool m_bCountBusy = false;
    void queryHistory();
    void queryLog();
    void queryCount();
    // Sets a query's busy flag; false, after telling the user, when it is set.
    bool claimQuery(bool &busy);
    // Shows why a period does not fit the chosen shift and returns false.
    bool checkPeriod(const QDateTime &start, const QDateTime &end, const QString &shift,
                     const QString &shiftDateMessage);
    void applyShift(const QString &shift, QDateTime &start, QDateTime &end) const;
    // The model filter of the production page: a model name, or "*" for all.
    QString historyModel() const;
    // Rows per page from a page-size box; an empty or invalid box is set to 10.
    static int pageSizeOf(QLineEdit *edit);
    // A page's title line, 14 pixels high.
    static void setPageTitle(QLabel *title, const QString &text, bool bold);

    // --- paging of the production and log pages ---
    // The paging state and widgets of one page.
    struct PagingControls
    {
        int &offset;
        int &count;
        int &page;
        int &pages;
        QLineEdit *sizeBox;
        QPushButton *previous;
        QPushButton *next;
        QLabel *indicator;
    };
    // Steps one page back or on and has `request` fetch the page now current.
    void turnPage(const PagingControls &paging, bool forward,
                  void (zrReport::*request)(int size));
    void showPageIndicator(const PagingControls &paging, int size);
    // Turns the page back or on when the sender is the page's Previous or
    // Next button; any other sender does nothing.
    void turnPageBySender(const PagingControls &paging, void (zrReport::*request)(int size));

    // --- production records ---
    int m_nHistoryOffset = 0;
    int m_nHistoryCount = 0;
    int m_nHistoryPage = 0;
    int m_nHistoryPages = 0;
    // Query-condition map of the production query whose results are shown;
    // paging and the production export use it.
    QVariantMap m_HistoryCondition;
    bool m_bImageBusy = false;
    // Numbers of the latest page step and image lookup; an older result is dropped.
    int m_nHistoryPageSerial = 0;
    int m_nImageSerial = 0;
    // Hidden column of the production table holding the record key.
    static constexpr int HistoryUidColumn = 7;
    static QVariantMap historyCondition(const QString &start, const QString &end,
                                        const QString &model);
    PagingControls historyPaging();
    void requestHistoryPage(int size);
    void showHistoryTitle(const QString &start, const QString &end);
    void prepareHistoryView();
    // Runs `statement` on a CheckThread and hands its rows to `handler`,
    // unless a newer request counted by the same `serial` has been made.
    void startRowQuery(const QString &statement, int &serial,
                       void (zrReport::*handler)(QSqlQuery));

    // --- log records ---
    QStandardItemModel *m_pLogModel = nullptr;
    int m_nLogOffset = 0;
    int m_nLogCount = 0;
    int m_nLogPage = 0;
    int m_nLogPages = 0;
    // Query-condition map of the log query whose results are shown; paging
    // and the log export use it.
    QVariantMap m_LogCondition;
    // Number of the latest log page step; an older page result is dropped.
    int m_nLogPageSerial = 0;
    // The `class` value of the log records that a kind of the log page shows.
    static int logClassOf(const QString &kind);
    QVariantMap logCondition() const;
    PagingControls logPaging();
    void requestLogPage(int size);
    void showLogTitle(const QString &start, const QString &end);

    // --- statistics ---
    bool m_bCounting = false;
    QMap<QString, int> m_CountMap;
    // Period of the statistics run whose counts are kept, as the labels showed it.
    QString m_strCountedStart;
    QString m_strCountedEnd;

    // --- CSV export ---
    // Asks where to save an export; empty when the operator cancels.
    QString askExportPath(const QString &namePattern);
    // Writes the records of `condition` into a file of the operator's choice
    // on an export thread of `type` and tells the operator how it went.
    void exportRecords(int type, const QString &namePattern, const QString &heading,
                       const QVariantMap &condition);
    void showExportOutcome(bool written);
    bool nothingToExport(bool empty);

    // --- retention clean-up ---
    // Reads "cleanupDays" (production records of the last N days are kept)
    // and "logKeep" (the newest N alarm and running-state records are kept);
    // when either is set, a pass runs shortly after start-up and then daily.
    void scheduleCleanup(const QSettings &settings);
    void startCleanupPass();
    int m_nCleanupDays = 0;
    int m_nLogKeep = 0;
    QTimer *m_pCleanupTimer = nullptr;
};
