// zrReport: the production query, its table and paging.
#include "app/zrreport.h"

#include "browse/checkthread.h"
#include "browse/recordimage.h"
#include "db/detectdatadb.h"
#include "db/recordtext.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// Keys this window adds to a production request for its own use; the worker
// hands them back with the result.
const QString ConditionKey = QStringLiteral("Condition");
// The period's texts travel with the request, so the title of the result names the period that was
// queried even if the labels have changed since.
const QString StartKey = QStringLiteral("PeriodStart");
const QString EndKey = QStringLiteral("PeriodEnd");

const QSize ThumbnailSize(50, 50);
const QSize PictureSize(150, 150);

// Builds the items of one table row in the order of the header labels set by fillHistoryTable(); a
// column moved here has to move there and in HistoryUidColumn too. The items are allocated without
// a parent and belong to the model once appendRow() takes them.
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
                                 .read(ThumbnailSize)));
    return {text("time"),
            text("model"),
            new QStandardItem(RecordText::percent(sql.value(QStringLiteral("correlate")).toDouble())),
            number("detecttime"),
            number("diameter"),
            number("hight"),
            thumbnail,
            new QStandardItem(QString::number(sql.value(QStringLiteral("uid")).toLongLong()))};
}

} // namespace

// The model "*" stands for all models and gives Type 2; a model's own name gives Type 1. The name
// is passed on in both cases.
QVariantMap zrReport::historyCondition(const QString &start, const QString &end,
                                       const QString &model)
{
    return {{QStringLiteral("Type"), model == QLatin1String("*") ? 2 : 1},
            {QStringLiteral("time1"), start},
            {QStringLiteral("time2"), end},
            {QStringLiteral("name"), model}};
}

// Builds two statements from one condition, a count and the first page, and sends them off
// together. The result comes back to handleResultsHistory(), which needs the condition, period and
// limit put into the request here. The count and offset start again at 0, since they belonged to
// the previous result.
void zrReport::startHistoryQuery(QString start, QString end, QString model)
{
    const QVariantMap condition = historyCondition(start, end, model);
    QVariantMap counting = condition;
    // Only the copy gets the Count entry; the page's statement and the condition kept for paging
    // must stay without it.
    counting.insert(QStringLiteral("Count"), 1);
    const int size = pageSizeOf(ui.LineNumber_checkShengchang);
    m_nHistoryCount = 0;
    m_nHistoryOffset = 0;
    // A new query makes every page step still under way stale.
    ++m_nHistoryPageSerial;
    const QVariantMap request{
        {QStringLiteral("SqlCount"), m_pDetectDB->buildQuerySql(counting)},
        {QStringLiteral("SqlCheck"),
         DataBaseSql::pageSql(m_pDetectDB->buildQuerySql(condition), size, 0)},
        {QStringLiteral("limit"), size},
        {ConditionKey, condition},
                              {StartKey, start},
                              {EndKey, end}};
    emit operateHistory(request);
}

void zrReport::handleResultsHistory(QVariantMap Mapstr, QSqlQuery sql)
{
    // Filling the table writes its number of rows to the record label, which the last statement
    // below replaces with the count of the whole result.
    fillHistoryTable(sql);
    // Paging and the export keep to the filter of the query shown, whatever the boxes say now.
    m_HistoryCondition = Mapstr.value(ConditionKey).toMap();
    // A missing or negative sum counts as 0, and a missing limit becomes a page size of 1. The
    // count has to be set before showHistoryTitle() and historyPaging(), which both read it.
    m_nHistoryCount = qMax(0, Mapstr.value(QStringLiteral("sum")).toInt());
    const int size = qMax(1, Mapstr.value(QStringLiteral("limit")).toInt());
    const int first = Mapstr.value(QStringLiteral("nIndex")).toInt();
    showHistoryTitle(Mapstr.value(StartKey).toString(), Mapstr.value(EndKey).toString());
    ui.label_Number->setText(QString::number(m_nHistoryCount));
    ui.Next_checkShengchang->setEnabled(true);
    showPageIndicator(historyPaging(), size);
    ui.showNum_Label_Checkdata->setText(
        tr("共显示%1条记录").arg(m_nHistoryCount > 0 ? m_nHistoryCount : first));
}

// The title names the period of the query shown, the one its count belongs to.
void zrReport::showHistoryTitle(const QString &start, const QString &end)
{
    setPageTitle(ui.label_Tab2_Title,
                 tr("起始时间:%1 到 结束时间:%2 的历史记录 共%3条").arg(start, end).arg(m_nHistoryCount),
                 true);
}

// Sets the view up once: later calls find the model in place and return. Without that check each
// fill would connect doubleClicked again, and one double click would then call onTableViewClick()
// several times.
void zrReport::prepareHistoryView()
{
    if (!m_pModel)
        m_pModel = new QStandardItemModel;
    QTableView *view = ui.tableView_checkShengchang;
    if (view->model() == m_pModel)
        return;
    view->setModel(m_pModel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Thumbnails show at the size they are decoded at.
    view->setIconSize(ThumbnailSize);
    // Four pixels more than the thumbnail, so a row is 54 high.
    view->verticalHeader()->setDefaultSectionSize(ThumbnailSize.height() + 4);
    view->horizontalHeader()->setMaximumHeight(100);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(view, &QTableView::doubleClicked, this, &zrReport::onTableViewClick);
}

void zrReport::fillHistoryTable(QSqlQuery sql)
{
    prepareHistoryView();
    // clear() removes the columns and their headers along with the rows, so the labels, the resize
    // modes and the hidden uid column are set anew at every fill.
    m_pModel->clear();
    ui.CheckDlg_label_Pic->clear();
    m_pModel->setHorizontalHeaderLabels({tr("日期时间"), tr("匹配型号"), tr("相似度"),
                                         tr("消耗时间s"), tr("直径mm"), tr("厚度mm"),
                                         tr("缩略图"), tr("uid")});
    // Time and model are read in full; the other columns share what is left.
    for (int column : {0, 1})
        ui.tableView_checkShengchang->horizontalHeader()->setSectionResizeMode(
            column, QHeaderView::ResizeToContents);
    // Stays empty when the statement returns no rows.
    QByteArray lastPicture;
    while (sql.next()) {
        m_pModel->appendRow(historyRow(sql));
        lastPicture = sql.value(QStringLiteral("pic")).toByteArray();
    }
    // Only the last row's picture stays on the label, so only it is decoded.
    ui.CheckDlg_label_Pic->setPixmap(RecordImage(lastPicture).read(PictureSize));
    ui.showNum_Label_Checkdata->setText(tr("共显示%1条记录").arg(m_pModel->rowCount()));
    ui.tableView_checkShengchang->hideColumn(HistoryUidColumn);
}

void zrReport::onHistoryButton()
{
    turnPageBySender(historyPaging(), &zrReport::requestHistoryPage);
}

zrReport::PagingControls zrReport::historyPaging()
{
    return {m_nHistoryOffset, m_nHistoryCount, m_nHistoryPage, m_nHistoryPages,
            ui.LineNumber_checkShengchang, ui.Prev_checkShengchang, ui.Next_checkShengchang,
            ui.showPage_Label_Checkdata};
}

// Reads the page at m_nHistoryOffset, which must be set before this is called. The statement uses
// the condition of the query shown, so the boxes can change between two page steps without mixing
// two filters.
void zrReport::requestHistoryPage(int size)
{
    startRowQuery(DataBaseSql::pageSql(m_pDetectDB->buildQuerySql(m_HistoryCondition), size,
                                       m_nHistoryOffset),
                  m_nHistoryPageSerial, &zrReport::onUpdateTableViewShow);
}

// Runs `statement` on a thread of its own and passes the rows to `handler`, unless a newer request
// has been made by then. `serial` is captured by reference and read when the result arrives, so it
// must be a member that lives as long as the window, never a local of the caller.
void zrReport::startRowQuery(const QString &statement, int &serial,
                             void (zrReport::*handler)(QSqlQuery))
{
    auto *thread = new CheckThread;
    thread->m_pDB = m_pDetectDB;
    thread->m_strSql = statement;
    // With `serial` at 4 the first click gets 5 and the second 6. When the first result arrives, 5
    // no longer equals 6 and its rows are dropped. startHistoryQuery() raises the same counter, so
    // a new query drops them as well.
    const int request = ++serial;
    // A result that arrives after a newer request of its kind is stale and dropped.
    connect(thread, &CheckThread::resultReady, this,
            [this, &serial, request, handler](QSqlQuery rows) {
                if (request == serial)
                    (this->*handler)(rows);
            });
    // Started only after the connection is made, so that no result can come before there is a
    // receiver.
    startJobThread(thread);
}

// A page step refills the table only; the count, the title and the condition of the query stay as
// they are.
void zrReport::onUpdateTableViewShow(QSqlQuery sql)
{
    fillHistoryTable(sql);
}

// The count is stored first, so a slot that sgFinish() calls directly already finds it.
void zrReport::onResultCount(int nCount)
{
    m_nHistoryCount = nCount;
    emit sgFinish();
}
