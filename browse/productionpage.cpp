#include "browse/productionpage.h"

#include "browse/latestrows.h"
#include "browse/livefollow.h"
#include "browse/pagetitle.h"
#include "browse/pagingbar.h"
#include "browse/periodcaptions.h"
#include "browse/productionrows.h"
#include "browse/productiontablemodel.h"
#include "browse/reservedwidth.h"
#include "db/databasesql.h"
#include "db/readfailure.h"
#include "db/timetext.h"
#include "export/recordexport.h"
#include "jobs/job.h"
#include "jobs/jobthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace {

// Keys this page adds to a production request for its own use; the worker
// hands them back with the result.
const QString ConditionKey = QStringLiteral("Condition");
const QString StartKey = QStringLiteral("PeriodStart");
const QString EndKey = QStringLiteral("PeriodEnd");
const QString StartBound = QStringLiteral("time1");
const QString EndBound = QStringLiteral("time2");

// The widest text of each column's format up to the thumbnail, which its
// width is fixed from; a model name has no format, so it gets twelve letters
// of a digit's width, room for names like "W17-5H112" (the operator can widen
// the column).
const QStringList WidestTexts{QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("000000000000"),
                              QStringLiteral("-100.000%"), QStringLiteral("-0000.000"),
                              QStringLiteral("-0000.000"), QStringLiteral("-0000.000")};

QVariantMap historyCondition(const QString &start, const QString &end, const QString &model)
{
    return {{QStringLiteral("Type"), model == QLatin1String("*") ? 2 : 1},
            {StartBound, start},
            {EndBound, end},
            {QStringLiteral("name"), model}};
}

} // namespace

ProductionPage::ProductionPage(QWidget *parent)
    : QWidget(parent)
{
}

ProductionPage::~ProductionPage() = default;

void ProductionPage::setUp(DataBaseSql *db, JobRunner *jobs)
{
    m_pDB = db;
    bindChildren();
    m_pModel = new ProductionTableModel(this);
    m_pPaging = new PagingBar(findChild<QLineEdit *>(QStringLiteral("LineNumber_checkShengchang")),
                              findChild<QPushButton *>(QStringLiteral("Prev_checkShengchang")),
                              findChild<QPushButton *>(QStringLiteral("Next_checkShengchang")),
                              findChild<QLabel *>(QStringLiteral("showPage_Label_Checkdata")),
                              this);
    connect(m_pPaging, &PagingBar::pageRequested, this, &ProductionPage::requestHistoryPage);
    // Rows and pictures are decoded on the threads that read them.
    m_pJobThread = new JobThread(db, jobs, QStringLiteral("production page"), this);
    m_pPages = new LatestRows(m_pJobThread, tr("翻页"), this, [](QSqlQuery &rows) {
        return QVariant::fromValue(ProductionRows::read(rows));
    });
    connect(m_pPages, &LatestRows::decoded, this, &ProductionPage::onPageDecoded);
    connect(m_pPages, &LatestRows::failed, this, [this](const QString &reason) {
        m_pPaging->backToShownPage();
        onReadFailed(reason);
    });
    m_pPictures = new LatestRows(m_pJobThread, tr("图片读取"), this, [](QSqlQuery &rows) {
        return QVariant(ProductionRows::readPicture(rows));
    });
    connect(m_pPictures, &LatestRows::decoded, this, &ProductionPage::onPictureDecoded);
    connect(m_pPictures, &LatestRows::failed, this, &ProductionPage::onReadFailed);
    m_pExport = new RecordExport(db, jobs, this);
    connect(m_pExport, &RecordExport::promptRequested, this, &ProductionPage::promptRequested);
    setUpLive();
    prepareHistoryView();
    m_pModelBox->setEditable(true);
    // The editable box shows its text in a line edit, which the box's style
    // sheet font does not reach.
    m_pModelBox->ensurePolished();
    m_pModelBox->lineEdit()->setFont(m_pModelBox->font());
    PeriodCaptions::align(findChild<QLabel *>(QStringLiteral("label_18")),
                          findChild<QLabel *>(QStringLiteral("label_17")));
    m_pPicture->setAlignment(Qt::AlignCenter);
    ReservedWidth::reserve(m_pShown, tr("共显示%1条记录").arg(PagingBar::LargestPageSize));
    m_pShown->setText(tr("共显示%1条记录").arg(0));
    m_pCount->setText(QStringLiteral("0"));
}

void ProductionPage::bindChildren()
{
    m_pStart = findChild<QLabel *>(QStringLiteral("label_Time1_History"));
    m_pEnd = findChild<QLabel *>(QStringLiteral("label_Time2_History"));
    m_pModelBox = findChild<QComboBox *>(QStringLiteral("comboBox_Model"));
    m_pShiftBox = findChild<QComboBox *>(QStringLiteral("comboBox_Banci"));
    m_pCount = findChild<QLabel *>(QStringLiteral("label_Number"));
    m_pTitle = findChild<QLabel *>(QStringLiteral("label_Tab2_Title"));
    m_pView = findChild<QTableView *>(QStringLiteral("tableView_checkShengchang"));
    m_pPicture = findChild<QLabel *>(QStringLiteral("CheckDlg_label_Pic"));
    m_pShown = findChild<QLabel *>(QStringLiteral("showNum_Label_Checkdata"));
}

// New records of the result shown come in while the live box is ticked; a
// step to another page or a change of the filters ends following.
void ProductionPage::setUpLive()
{
    m_pLive = new LiveFollow(findChild<QCheckBox *>(QStringLiteral("checkBox_Live_History")),
                             m_pPaging, LiveFollow::Newest::LastPage, m_pJobThread, this);
    m_pLive->setPageBusy([this] { return m_pPages->isRunning() || m_pPictures->isRunning(); });
    connect(m_pLive, &LiveFollow::rowsAdded, this, [this] { m_pLive->recount(m_ResultShown.condition()); });
    connect(m_pLive, &LiveFollow::counted, this, &ProductionPage::showLiveCount);
    connect(m_pLive, &LiveFollow::failed, this, &ProductionPage::onReadFailed);
    for (const char *step : {"Prev_checkShengchang", "Next_checkShengchang"})
        connect(findChild<QPushButton *>(QLatin1String(step)), &QPushButton::clicked, m_pLive,
                &LiveFollow::stop);
    connect(m_pModelBox, &QComboBox::currentTextChanged, m_pLive, &LiveFollow::stop);
    connect(m_pShiftBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pLive,
            &LiveFollow::stop);
}

void ProductionPage::stopLive()
{
    m_pLive->stop();
}

void ProductionPage::showLiveCount(int count)
{
    m_pLive->showCount(count);
    m_pCount->setText(QString::number(count));
    const QVariantMap condition = m_ResultShown.condition();
    showHistoryTitle(condition.value(StartBound).toString(),
                     condition.value(EndBound).toString());
}

void ProductionPage::setName(const QString &name)
{
    PageTitle::show(m_pTitle, name, false);
}

void ProductionPage::setShifts(const QStringList &names)
{
    m_pShiftBox->clear();
    m_pShiftBox->addItem(tr("全天"));
    m_pShiftBox->addItems(names);
}

void ProductionPage::setModelList(const QStringList &names)
{
    m_pModelBox->clear();
    m_pModelBox->addItem(tr("全部"));
    if (!names.contains(QStringLiteral("NG")))
        m_pModelBox->addItem(tr("NG"));
    m_pModelBox->addItems(names);
    auto *completer = new QCompleter(names, m_pModelBox);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    delete m_pModelBox->completer();
    m_pModelBox->setCompleter(completer);
}

void ProductionPage::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_pStart->setText(TimeText::of(start));
    m_pEnd->setText(TimeText::of(end));
}

QString ProductionPage::shift() const
{
    return m_pShiftBox->currentText();
}

QString ProductionPage::periodStart() const
{
    return m_pStart->text();
}

QString ProductionPage::periodEnd() const
{
    return m_pEnd->text();
}

QString ProductionPage::historyModel() const
{
    const QString model = m_pModelBox->currentText();
    return model == tr("全部") ? QStringLiteral("*") : model;
}

QVariantMap ProductionPage::startQuery(const QString &start, const QString &end,
                                       const QString &model, Job *job)
{
    m_pQueryJob = job;
    m_TitleShown = PageTitle::save(m_pTitle);
    PageTitle::show(m_pTitle, tr("起始时间:%1 到 结束时间:%2 的历史记录").arg(start, end), false);
    const QVariantMap condition = historyCondition(start, end, model);
    QVariantMap counting = condition;
    counting.insert(QStringLiteral("Count"), 1);
    const int size = m_pPaging->pageSize();
    // A new query makes every page step still under way stale.
    m_pPages->dropPending();
    return {{QStringLiteral("SqlCount"), m_pDB->buildQuerySql(counting)},
            {QStringLiteral("CountCondition"), counting},
            {QStringLiteral("SqlCheck"), ResultPages(condition).pageSql(0, size)},
            {QStringLiteral("limit"), size},
            {ConditionKey, condition},
            {StartKey, start},
            {EndKey, end}};
}

void ProductionPage::showQueryResult(const QVariantMap &result)
{
    Job *job = m_pQueryJob;
    m_pQueryJob.clear();
    // A cancelled or failed query shows nothing: the result before it stays,
    // and a failure is told, never shown as an empty result.
    const QString failure = result.value(QStringLiteral("error")).toString();
    const bool cancelled = job && job->isCancelRequested();
    if (cancelled || !failure.isEmpty()) {
        PageTitle::restore(m_pTitle, m_TitleShown);
        if (job)
            job->finish(cancelled ? Job::Outcome::Cancelled : Job::Outcome::Failed);
        if (!cancelled)
            onReadFailed(failure);
        return;
    }
    const auto rows = result.value(ProductionRows::ResultKey).value<ProductionRows>();
    fillHistoryTable(rows, 1);
    // Paging and the export keep to the filter of the query shown, whatever the boxes say now.
    m_ResultShown = ResultPages(result.value(ConditionKey).toMap());
    m_ResultShown.pageShown(0, rows);
    const int count = qMax(0, result.value(QStringLiteral("sum")).toInt());
    m_pPaging->startResult(count);
    showHistoryTitle(result.value(StartKey).toString(), result.value(EndKey).toString());
    m_pCount->setText(QString::number(count));
    m_pLive->follow(m_ResultShown.condition());
    if (job)
        job->finish(Job::Outcome::Done);
}

// The title names the period of the query shown, the one its count belongs to.
void ProductionPage::showHistoryTitle(const QString &start, const QString &end)
{
    PageTitle::show(m_pTitle,
                    tr("起始时间:%1 到 结束时间:%2 的历史记录 共%3条").arg(start, end).arg(m_pPaging->count()),
                    true);
}

void ProductionPage::prepareHistoryView()
{
    m_pView->setModel(m_pModel);
    m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Thumbnails show at the size they are decoded at.
    m_pView->setIconSize(ProductionRows::ThumbnailSize);
    m_pView->verticalHeader()->setDefaultSectionSize(ProductionRows::ThumbnailSize.height() + 4);
    m_pView->horizontalHeader()->setMaximumHeight(100);
    fixColumnWidths();
    m_pView->hideColumn(ProductionTableModel::Uid);
}

// Each column is as wide as the widest text of its format or its header, so
// no page has to measure its rows; what does not fit scrolls in the table.
void ProductionPage::fixColumnWidths()
{
    QHeaderView *header = m_pView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    const QFontMetrics cells = m_pView->fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    // A header's margins and one letter of air.
    const int margin = 2 * m_pView->style()->pixelMetric(QStyle::PM_HeaderMargin) + cells.averageCharWidth();
    for (int column = 0; column < ProductionTableModel::Uid; ++column) {
        const int content = column == ProductionTableModel::Thumbnail
                                ? ProductionRows::ThumbnailSize.width()
                                : cells.horizontalAdvance(WidestTexts.at(column));
        const int title = titles.horizontalAdvance(ProductionTableModel::columnTitle(column));
        header->resizeSection(column, qMax(content, title) + margin);
    }
}

// The count label tells the rows on the page shown (the title tells the
// total), and each row's header its record's number in the whole result.
void ProductionPage::fillHistoryTable(const ProductionRows &rows, int firstNumber)
{
    m_pModel->setRows(rows, firstNumber);
    showPicture(rows.lastPicture);
    m_pShown->setText(tr("共显示%1条记录").arg(m_pModel->rowCount()));
}

void ProductionPage::showPicture(const QImage &picture)
{
    m_pPicture->setPixmap(QPixmap::fromImage(picture));
}

void ProductionPage::turnPage(const QString &buttonName)
{
    m_pPaging->turnBy(buttonName);
}

void ProductionPage::requestHistoryPage(int offset, int size)
{
    m_pPages->request(m_ResultShown.pageSql(offset, size));
}

void ProductionPage::onPageDecoded(const QVariant &rows)
{
    const auto page = rows.value<ProductionRows>();
    fillHistoryTable(page, m_pPaging->offset() + 1);
    m_ResultShown.pageShown(m_pPaging->offset(), page);
    m_pPaging->pageShown();
}

void ProductionPage::onReadFailed(const QString &reason)
{
    emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
}

void ProductionPage::lookUpPicture(int row)
{
    const QString uid = m_pModel->index(row, ProductionTableModel::Uid).data().toString();
    m_pPictures->request(m_pDB->buildQuerySql({{QStringLiteral("uid"), uid},
                                               {QStringLiteral("Type"), 5}}));
}

void ProductionPage::onPictureDecoded(const QVariant &picture)
{
    showPicture(picture.value<QImage>());
}

void ProductionPage::exportHistory()
{
    if (m_pModel->rowCount() == 0) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    // The records of the query shown are exported, whatever the boxes say now.
    m_pExport->start(RecordExport::Production, QStringLiteral("History_%1.csv"), m_pTitle->text(),
                     m_ResultShown.condition(), m_pPaging->count());
}
