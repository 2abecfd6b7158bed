#include "browse/productionpage.h"

#include "browse/latestrows.h"
#include "browse/pagetitle.h"
#include "browse/pagingbar.h"
#include "browse/recordimage.h"
#include "browse/rownumbers.h"
#include "db/databasesql.h"
#include "db/job.h"
#include "db/readfailure.h"
#include "db/recordtext.h"
#include "db/timetext.h"
#include "export/recordexport.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Keys this page adds to a production request for its own use; the worker
// hands them back with the result.
const QString ConditionKey = QStringLiteral("Condition");
const QString StartKey = QStringLiteral("PeriodStart");
const QString EndKey = QStringLiteral("PeriodEnd");

const QSize ThumbnailSize(50, 50);
const QSize PictureSize(150, 150);
// Hidden column of the table holding the record key.
constexpr int UidColumn = 7;

QList<QStandardItem *> historyRow(const QSqlQuery &sql)
{
    const auto text = [&sql](const char *column) {
        return new QStandardItem(sql.value(QLatin1String(column)).toString());
    };
    const auto number = [&sql](const char *column) {
        return new QStandardItem(RecordText::decimal(sql.value(QLatin1String(column)).toDouble()));
    };
    auto *thumbnail = new QStandardItem;
    thumbnail->setIcon(QIcon(RecordImage(sql.value(QStringLiteral("pic")).toByteArray())
                                 .readLetterboxed(ThumbnailSize)));
    return {text("time"),
            text("model"),
            new QStandardItem(RecordText::percent(sql.value(QStringLiteral("correlate")).toDouble())),
            number("detecttime"),
            number("diameter"),
            number("hight"),
            thumbnail,
            new QStandardItem(QString::number(sql.value(QStringLiteral("uid")).toLongLong()))};
}

QVariantMap historyCondition(const QString &start, const QString &end, const QString &model)
{
    return {{QStringLiteral("Type"), model == QLatin1String("*") ? 2 : 1},
            {QStringLiteral("time1"), start},
            {QStringLiteral("time2"), end},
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
    m_pModel = new QStandardItemModel(this);
    m_pPaging = new PagingBar(findChild<QLineEdit *>(QStringLiteral("LineNumber_checkShengchang")),
                              findChild<QPushButton *>(QStringLiteral("Prev_checkShengchang")),
                              findChild<QPushButton *>(QStringLiteral("Next_checkShengchang")),
                              findChild<QLabel *>(QStringLiteral("showPage_Label_Checkdata")),
                              this);
    connect(m_pPaging, &PagingBar::pageRequested, this, &ProductionPage::requestHistoryPage);
    m_pPages = new LatestRows(db, jobs, tr("翻页"), this);
    connect(m_pPages, &LatestRows::rowsReady, this, &ProductionPage::onUpdateTableViewShow);
    connect(m_pPages, &LatestRows::failed, this, [this](const QString &reason) {
        m_pPaging->backToShownPage();
        onReadFailed(reason);
    });
    m_pPictures = new LatestRows(db, jobs, tr("图片读取"), this);
    connect(m_pPictures, &LatestRows::rowsReady, this, &ProductionPage::onSlowPixmap);
    connect(m_pPictures, &LatestRows::failed, this, &ProductionPage::onReadFailed);
    m_pExport = new RecordExport(db, jobs, this);
    connect(m_pExport, &RecordExport::promptRequested, this, &ProductionPage::promptRequested);
    m_pModelBox->setEditable(true);
    m_pPicture->setAlignment(Qt::AlignCenter);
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
            {QStringLiteral("SqlCheck"),
             DataBaseSql::pageSql(m_pDB->buildQuerySql(condition), size, 0)},
            {QStringLiteral("limit"), size},
            {ConditionKey, condition},
            {StartKey, start},
            {EndKey, end}};
}

void ProductionPage::showQueryResult(const QVariantMap &result, QSqlQuery rows)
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
    fillHistoryTable(rows, 1);
    // Paging and the export keep to the filter of the query shown, whatever the boxes say now.
    m_HistoryCondition = result.value(ConditionKey).toMap();
    const int count = qMax(0, result.value(QStringLiteral("sum")).toInt());
    m_pPaging->startResult(count);
    showHistoryTitle(result.value(StartKey).toString(), result.value(EndKey).toString());
    m_pCount->setText(QString::number(count));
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
    if (m_pView->model() == m_pModel)
        return;
    m_pView->setModel(m_pModel);
    m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Thumbnails show at the size they are decoded at.
    m_pView->setIconSize(ThumbnailSize);
    m_pView->verticalHeader()->setDefaultSectionSize(ThumbnailSize.height() + 4);
    m_pView->horizontalHeader()->setMaximumHeight(100);
    m_pView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// The count label tells the rows on the page shown (the title tells the
// total), and each row's header its record's number in the whole result.
void ProductionPage::fillHistoryTable(QSqlQuery sql, int firstNumber)
{
    prepareHistoryView();
    m_pModel->clear();
    m_pPicture->clear();
    m_pModel->setHorizontalHeaderLabels({tr("日期时间"), tr("匹配型号"), tr("相似度"),
                                         tr("消耗时间s"), tr("直径mm"), tr("厚度mm"),
                                         tr("缩略图"), tr("uid")});
    // Time and model are read in full; the other columns share what is left.
    for (int column : {0, 1})
        m_pView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    QByteArray lastPicture;
    while (sql.next()) {
        m_pModel->appendRow(historyRow(sql));
        lastPicture = sql.value(QStringLiteral("pic")).toByteArray();
    }
    // Only the last row's picture stays on the label, so only it is decoded.
    m_pPicture->setPixmap(RecordImage(lastPicture).readToFit(PictureSize));
    RowNumbers::number(m_pModel, firstNumber);
    m_pShown->setText(tr("共显示%1条记录").arg(m_pModel->rowCount()));
    m_pView->hideColumn(UidColumn);
}

void ProductionPage::turnPage(const QString &buttonName)
{
    m_pPaging->turnBy(buttonName);
}

void ProductionPage::requestHistoryPage(int offset, int size)
{
    m_pPages->request(DataBaseSql::pageSql(m_pDB->buildQuerySql(m_HistoryCondition), size, offset));
}

void ProductionPage::onUpdateTableViewShow(QSqlQuery sql)
{
    fillHistoryTable(sql, m_pPaging->offset() + 1);
    m_pPaging->pageShown();
}

void ProductionPage::onReadFailed(const QString &reason)
{
    emit promptRequested(QMessageBox::Warning, ReadFailure::warning(reason));
}

void ProductionPage::lookUpPicture(int row)
{
    const QString uid = m_pModel->index(row, UidColumn).data().toString();
    m_pPictures->request(m_pDB->buildQuerySql({{QStringLiteral("uid"), uid},
                                               {QStringLiteral("Type"), 5}}));
}

void ProductionPage::onSlowPixmap(QSqlQuery sql)
{
    const QByteArray bytes =
        sql.first() ? sql.value(QStringLiteral("pic")).toByteArray() : QByteArray();
    m_pPicture->setPixmap(RecordImage(bytes).readToFit(PictureSize));
}

void ProductionPage::exportHistory()
{
    if (m_pModel->rowCount() == 0) {
        emit promptRequested(QMessageBox::Warning, tr("没有数据，请重新查询"));
        return;
    }
    // The records of the query shown are exported, whatever the boxes say now.
    m_pExport->start(RecordExport::Production, QStringLiteral("History_%1.csv"), m_pTitle->text(),
                     m_HistoryCondition, m_pPaging->count());
}
