#pragma once

#include "browse/pagetitle.h"
#include "browse/periodchoice.h"
#include "browse/productionanswer.h"
#include "browse/productionquery.h"
#include "browse/resultpages.h"
#include "db/databasesql.h"
#include "db/recordselection.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class JobRunner;
class JobThread;
class LatestRows;
class LineBox;
class LiveFollow;
class PagingBar;
class ProductionRows;
class ProductionSource;
class ProductionTableModel;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordDatabase;
class RecordExport;
class RecordPages;
class RecordPictures;

// The production page: the records of a period, shift and model in a paged
// table with a thumbnail each, the picture of the current record, and their
// export. It owns its period and shift, its filters, its query (run on a
// thread of its own), the table's model, the paging, the request serials and
// the selection of the result shown, which paging and the export keep to.
class ProductionPage : public QWidget
{
    Q_OBJECT
public:
    // The page's widgets, made by the window's form.
    struct Controls
    {
        PeriodChoice::Controls period;
        QPushButton *query = nullptr;
        QPushButton *exportButton = nullptr;
        QComboBox *model = nullptr;
        QLabel *count = nullptr;
        QLabel *title = nullptr;
        QTableView *view = nullptr;
        QLabel *picture = nullptr;
        QLabel *shown = nullptr;
        QLineEdit *pageSize = nullptr;
        QPushButton *first = nullptr;
        QPushButton *previous = nullptr;
        QPushButton *next = nullptr;
        QPushButton *last = nullptr;
        QLineEdit *pageNumber = nullptr;
        QLabel *indicator = nullptr;
        QDateTimeEdit *goToTime = nullptr;
        QPushButton *goToTimeButton = nullptr;
        QCheckBox *newestFirst = nullptr;
        QCheckBox *live = nullptr;
        QLabel *startCaption = nullptr;
        QLabel *endCaption = nullptr;
    };
    explicit ProductionPage(QWidget *parent = nullptr);
    ~ProductionPage() override;

    // `db` is a line's file or the plant's database, whose lines the page
    // then lets the operator choose from.
    void setUp(const Controls &controls, RecordDatabase *db, JobRunner *jobs,
               DataBaseSql::FileCheck fileCheck);
    // The page's name, shown as its title until the first result.
    void setName(const QString &name);
    void setShifts(const ShiftMap &shifts);
    // The line box over the plant; null over a line's file.
    LineBox *lineBox() const { return m_pLines; }
    void setModelList(const QStringList &names);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    // The model chosen; none for all models.
    std::optional<QString> chosenModel() const;
    // The plant's line chosen; none for all lines and for a line's own file.
    std::optional<QString> chosenLine() const;
    bool isQueryRunning() const;

    // The query button: the records of the period, shift and model chosen.
    void query();
    // Counts the records of `selection` and shows their first page, a job on
    // the page's job thread that ends once its answer is shown.
    // `shiftName` names the shift of the selection's hours in the title.
    void startQuery(const RecordSelection &selection, const QString &shiftName);
    // Queries `selection` as another page asks: its bounds, its model and,
    // over the plant, its `line` (none: all lines) are shown in the page's
    // choices, its shift's hours narrow the result.
    void showRecords(const RecordSelection &selection, const QString &shiftName,
                     const std::optional<QString> &line = std::nullopt);
    void exportHistory();

signals:
    void promptRequested(QMessageBox::Icon icon, const QString &text);

private:
    void setUpReaders();
    void setUpPictures();
    void setUpLines();
    void connectControls();
    void showAnswer(const ProductionAnswer &answer);
    void turnPage(bool forward);
    // The result shown, queried again from the file now at the path.
    void queryShownAgain();
    ResultPages::Order chosenOrder() const;
    // Shows the result in the order chosen, from its first page.
    void onOrderChosen();
    // Opens the page holding the moment in the time field.
    void goToTime();
    void onPageDecoded(const QVariant &rows);
    void prepareHistoryView();
    void fillHistoryTable(const ProductionRows &rows, int firstNumber);
    void showHistoryTitle();
    static QString resultTitle(const ProductionQuery &query, const QString &shiftName,
                               std::optional<int> count = std::nullopt);
    static QString periodTitle(const Period &period, const QString &shiftName,
                               std::optional<int> count = std::nullopt);
    void requestHistoryPage(int offset, int size);
    void onReadFailed(const QString &reason);
    void setUpLive();
    void showLiveCount(int count, const RecordSelection &counted);

    Controls m_controls;
    DataBaseSql::FileCheck m_fileCheck;
    // Where the records are read: the page's statements and query work.
    std::shared_ptr<const ProductionSource> m_pSource;
    // The plant's lines; null over a line's own file.
    LineBox *m_pLines = nullptr;
    PeriodChoice *m_pPeriod = nullptr;
    ProductionTableModel *m_pModel = nullptr;
    PagingBar *m_pPaging = nullptr;
    // Runs the page's reads: page steps, pictures, the live look.
    JobThread *m_pJobThread = nullptr;
    LatestRows *m_pPages = nullptr;
    RecordPictures *m_pPictures = nullptr;
    RecordExport *m_pExport = nullptr;
    LiveFollow *m_pLive = nullptr;
    // The streams of the page's queries and of its jumps to a time on
    // m_pJobThread.
    int m_nQueryStream = 0;
    int m_nJumpStream = 0;
    // Set while the query button's press is checked and started.
    bool m_bChecking = false;
    // The query under way.
    ProductionQuery m_Query;
    QString m_QueryShift;
    // The title of the result shown, while a query runs.
    PageTitle::Saved m_TitleShown;
    // The result shown: its selection, which paging keeps to, and where the
    // pages next to the one shown continue.
    RecordSelection m_SelectionShown;
    QString m_ShiftShown;
    // The query shown; its pages, null before the first result.
    ProductionQuery m_QueryShown;
    std::unique_ptr<RecordPages> m_ResultShown;
    // The result shown kept to the highest key its query saw: what its count
    // counted and its export holds.
    RecordSelection m_CountedShown;
};
