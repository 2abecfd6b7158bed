#pragma once

#include "browse/pagetitle.h"
#include "browse/resultpages.h"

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
class ProductionRows;
class ProductionTableModel;
class QComboBox;
class QDateTime;
class QLabel;
class QTableView;
class RecordExport;

// The production page: the records of a period, shift and model in a paged
// table with a thumbnail each, the picture of a chosen record, and their
// export. It owns the table's model, the paging, the request serials and the
// filter of the result shown, which paging and the export keep to.
//
// Its children come from the window's form; setUp() binds them.
class ProductionPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProductionPage(QWidget *parent = nullptr);
    ~ProductionPage() override;

    void setUp(DataBaseSql *db, JobRunner *jobs);
    // The page's name, shown as its title until the first result.
    void setName(const QString &name);
    void setShifts(const QStringList &names);
    void setModelList(const QStringList &names);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    QString shift() const;
    QString periodStart() const;
    QString periodEnd() const;
    // The model filter: a model name, or "*" for all.
    QString historyModel() const;
    bool isQueryRunning() const { return !m_pQueryJob.isNull(); }

    // The production worker's request for the first page of a query; `job`
    // ends when its answer is shown.
    QVariantMap startQuery(const QString &start, const QString &end, const QString &model,
                           Job *job);
    // The worker's answer to the request of startQuery(): the page shows the
    // rows the worker decoded into `result`.
    void showQueryResult(const QVariantMap &result);
    void turnPage(const QString &buttonName);
    // Shows the picture of the record in `row` of the table.
    void lookUpPicture(int row);
    void exportHistory();
    // Ends following the line live (the operator has changed the period).
    void stopLive();

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);

private:
    void onPageDecoded(const QVariant &rows);
    void onPictureDecoded(const QVariant &picture);
    void bindChildren();
    void prepareHistoryView();
    void fixColumnWidths();
    void fillHistoryTable(const ProductionRows &rows, int firstNumber);
    void showPicture(const QImage &picture);
    void showHistoryTitle(const QString &start, const QString &end);
    void requestHistoryPage(int offset, int size);
    void onReadFailed(const QString &reason);
    void setUpLive();
    void showLiveCount(int count);

    DataBaseSql *m_pDB = nullptr;
    ProductionTableModel *m_pModel = nullptr;
    PagingBar *m_pPaging = nullptr;
    // Runs the page's reads: page steps, pictures, the live look.
    JobThread *m_pJobThread = nullptr;
    LatestRows *m_pPages = nullptr;
    LatestRows *m_pPictures = nullptr;
    RecordExport *m_pExport = nullptr;
    LiveFollow *m_pLive = nullptr;
    QPointer<Job> m_pQueryJob;
    // The title of the result shown, while a query runs.
    PageTitle::Saved m_TitleShown;
    // The result shown: the filter of its query, which paging and the export
    // keep to, and where the pages next to the one shown continue.
    ResultPages m_ResultShown;

    QLabel *m_pStart = nullptr;
    QLabel *m_pEnd = nullptr;
    QComboBox *m_pModelBox = nullptr;
    QComboBox *m_pShiftBox = nullptr;
    QLabel *m_pCount = nullptr;
    QLabel *m_pTitle = nullptr;
    QTableView *m_pView = nullptr;
    QLabel *m_pPicture = nullptr;
    QLabel *m_pShown = nullptr;
};
