#pragma once

#include "browse/countedrecords.h"
#include "browse/pagetitle.h"
#include "browse/periodchoice.h"
#include "db/databasesql.h"
#include "db/recordselection.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Job;
class JobRunner;
class JobThread;
class LatestRows;
class LineBox;
class LogPages;
class LogRows;
class LogSource;
class LiveFollow;
class RecordDatabase;
class PagingBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RecordExport;

// The log page: alarm, running-state or usage records of a period, or all
// of them with their kind, newest first, page by page, narrowed to those
// whose message holds a text, and their export; over the plant, of one line
// or of all lines. It owns its period, whose end follows the clock until the
// operator sets it, the kind chosen, its query, the table's model, the
// paging, the request serials and the selection of the result shown, which
// paging and the export keep to.
class LogPage : public QWidget
{
    Q_OBJECT
public:
    // The page's widgets, made by the window's form.
    struct Controls
    {
        PeriodChoice::Controls period;
        QPushButton *query = nullptr;
        QPushButton *exportButton = nullptr;
        QComboBox *kind = nullptr;
        QLabel *title = nullptr;
        QTableView *view = nullptr;
        QLabel *shown = nullptr;
        QLineEdit *pageSize = nullptr;
        QPushButton *first = nullptr;
        QPushButton *previous = nullptr;
        QPushButton *next = nullptr;
        QPushButton *last = nullptr;
        QLineEdit *pageNumber = nullptr;
        QLabel *indicator = nullptr;
        QCheckBox *live = nullptr;
        QLineEdit *search = nullptr;
        QLabel *startCaption = nullptr;
        QLabel *endCaption = nullptr;
    };
    explicit LogPage(QWidget *parent = nullptr);
    ~LogPage() override;

    void setUp(const Controls &controls, RecordDatabase *db, JobRunner *jobs,
               DataBaseSql::FileCheck fileCheck);
    void showPeriod(const QDateTime &start, const QDateTime &end);
    // The shifts the period presets know.
    void setShifts(const ShiftMap &shifts);
    // The line box over the plant; null over a line's file.
    LineBox *lineBox() const { return m_pLines; }

    // The `class` value of the records of the kind chosen; none for all kinds.
    std::optional<int> logClass() const;
    bool isQueryRunning() const { return !m_pCountJob.isNull(); }

    // The query button: the records of the kind and period chosen.
    void query();
    // Shows the alarms from `since` up to now, newest first, following on
    // live if the page was.
    void showAlarmsSince(const QDateTime &since);
    // Counts the records of `selection` (of the line chosen over the plant),
    // then shows their first page.
    void startLogQuery(const RecordSelection &selection);
    void exportLog();

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);
    // While following live: the station has written `count` new alarms,
    // the newest saying `message`, the oldest stamped `firstTime`.
    void alarmNoticed(const QString &message, int count, const QString &firstTime);

private:
    void connectControls();
    void setUpLines();
    void showResult(const std::optional<QString> &line);
    void turnPage(bool forward);
    void queryShownAgain();
    void requestLogPage(int offset, int size);
    void onPageRead(const QVariant &rows);
    void fillLogTable(const LogRows &page, int firstNumber);
    void onReadFailed(const QString &reason);
    void showTitle(const RecordSelection &selection, int count);
    static QString kindName(const QVariant &logClass);
    void setUpLive();
    // The station has written records since the last look: the result shown
    // is counted again over its period as it is now.
    void refreshLive();
    void showLiveCount(int count, const RecordSelection &counted);
    // An end the operator has not set is the moment of the query, so alarms
    // written since start-up show without setting the end again.
    void followClockWithEnd();
    void onEndSet();

    Controls m_controls;
    DataBaseSql::FileCheck m_fileCheck;
    std::unique_ptr<const LogSource> m_pSource;
    // The plant's lines; null over a line's file.
    LineBox *m_pLines = nullptr;
    PeriodChoice *m_pPeriod = nullptr;
    QStandardItemModel *m_pLogModel = nullptr;
    PagingBar *m_pPaging = nullptr;
    // Runs the page's reads: counts, page steps, the live look.
    JobThread *m_pJobThread = nullptr;
    LatestRows *m_pPages = nullptr;
    RecordExport *m_pExport = nullptr;
    LiveFollow *m_pLive = nullptr;
    QPointer<Job> m_pCountJob;
    // Set while the query button's press is checked and started.
    bool m_bChecking = false;
    // True until the operator sets the end.
    bool m_bEndFollowsClock = true;
    // The count of the query under way, shown once the query has ended.
    CountedRecords m_Counted;
    // Why the count of the query under way could not be read.
    QString m_strCountFailure;
    // The title of the result shown, while a query runs.
    PageTitle::Saved m_TitleShown;
    // The selection and line of the result shown.
    RecordSelection m_SelectionShown;
    std::optional<QString> m_LineShown;
    // The reads of its pages, which continue from the page shown; null
    // before the first result.
    std::unique_ptr<LogPages> m_pResultShown;
};
