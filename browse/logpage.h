#pragma once

#include "browse/pagetitle.h"

#include <QMessageBox>
#include <QPointer>
#include <QSqlQuery>
#include <QVariantMap>
#include <QWidget>

class DataBaseSql;
class Job;
class JobRunner;
class JobThread;
class LatestRows;
class LiveFollow;
class PagingBar;
class QComboBox;
class QDateTime;
class QLabel;
class QStandardItemModel;
class QTableView;
class RecordExport;

// The log page: alarm, running-state or usage records of a period, newest
// first, page by page, and their export. It owns the table's model, the
// paging, the request serials and the condition of the result shown, which
// paging and the export keep to.
//
// Its children come from the window's form; setUp() binds them.
class LogPage : public QWidget
{
    Q_OBJECT
public:
    explicit LogPage(QWidget *parent = nullptr);
    ~LogPage() override;

    void setUp(DataBaseSql *db, JobRunner *jobs);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    QString periodStart() const;
    QString periodEnd() const;
    // The `class` value of the records of the kind chosen.
    int logClass() const;
    bool isQueryRunning() const { return !m_pCountJob.isNull(); }

    // Counts the records of the kind and period, then shows their first page.
    void startLogQuery(int logType, QString start, QString end);
    void turnPage(const QString &buttonName);
    void exportLog();
    // Counts the result shown again over the period now given, after
    // liveRefreshWanted(); the newest page shows the new records.
    void refreshLive(const QString &start, const QString &end);
    // Ends following the line live (the operator has changed the period).
    void stopLive();
    // Whether the period's end is the moment of each query and refresh (the
    // operator has not set it): following live then goes on past midnight.
    void setEndFollowsClock(bool follows);

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);
    // While following live: the station has written records since the last
    // look. The window answers with refreshLive() and the period as it is
    // now, its end moved to the present while it follows the clock.
    void liveRefreshWanted();
    // While following live: the station has written a new alarm.
    void alarmNoticed(const QString &message);

private slots:
    void onResultCountlog(int nCount);
    void onUpdateTableViewShowlog(QSqlQuery sql);

private:
    void bindChildren();
    void showResult(const QVariantMap &condition, const QString &start, const QString &end);
    void requestLogPage(int offset, int size);
    void fillLogTable(QSqlQuery sql, int firstNumber);
    void onReadFailed(const QString &reason);
    void showTitle(const QString &start, const QString &end, int count);
    void setUpLive();
    void showLiveCount(int count, const QVariantMap &condition);

    DataBaseSql *m_pDB = nullptr;
    QStandardItemModel *m_pLogModel = nullptr;
    PagingBar *m_pPaging = nullptr;
    // Runs the page's reads: counts, page steps, the live look.
    JobThread *m_pJobThread = nullptr;
    LatestRows *m_pPages = nullptr;
    RecordExport *m_pExport = nullptr;
    LiveFollow *m_pLive = nullptr;
    QPointer<Job> m_pCountJob;
    // The count of the query under way, shown once the query has ended.
    int m_nCounted = 0;
    // Why the count of the query under way could not be read.
    QString m_strCountFailure;
    // The title of the result shown, while a query runs.
    PageTitle::Saved m_TitleShown;
    // Query-condition map of the query whose results are shown.
    QVariantMap m_LogCondition;

    QLabel *m_pStart = nullptr;
    QLabel *m_pEnd = nullptr;
    QComboBox *m_pKindBox = nullptr;
    QLabel *m_pTitle = nullptr;
    QTableView *m_pView = nullptr;
    QLabel *m_pShown = nullptr;
};
