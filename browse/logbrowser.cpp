// zrReport: the log page, its query, table and paging.
#include "app/zrreport.h"

#include "browse/checkthread.h"
#include "db/detectdatadb.h"

#include <QHeaderView>
#include <QStandardItemModel>

// The kind is matched by its translated text, so the box's entries must read exactly as these
// translations do: "运行状态查询" gives 4, and text that matches none gives 0.
int zrReport::logClassOf(const QString &kind)
{
    if (kind == tr("使用记录查询"))
        return 5;
    if (kind == tr("报警记录查询"))
        return 1;
    if (kind == tr("运行状态查询"))
        return 4;
    return 0;
}

QVariantMap zrReport::logCondition() const
{
    return {{QStringLiteral("time1"), ui.label_Time1_warning->text()},
            {QStringLiteral("time2"), ui.label_Time2_warning->text()},
            {QStringLiteral("logType"), logClassOf(ui.comboBox_Wandring_Log->currentText())},
            {QStringLiteral("Type"), 3}};
}

// Reads the controls anew, while requestLogPage() keeps to m_LogCondition; startLogQuery() saves
// that condition just before calling this, so the count and the pages share one kind and period.
QString zrReport::logSql(bool count) const
{
    QVariantMap condition = logCondition();
    if (count)
        condition.insert(QStringLiteral("Count"), 1);
    return m_pDetectDB->buildQuerySql(condition);
}

// The start and end passed in only word the title; the period queried is read from the two time
// labels.
void zrReport::startLogQuery(int, QString start, QString end)
{
    // Paging and the export keep to the kind and period of the query shown.
    m_LogCondition = logCondition();
    m_nLogOffset = 0;
    m_nLogCount = 0;
    // A new query makes every page step still under way stale.
    ++m_nLogPageSerial;

    auto *counter = new CheckThread;
    counter->m_pDB = m_pDetectDB;
    counter->m_strSql = logSql(true);
    counter->m_bCount = true;
    connect(counter, &CheckThread::resultCount, this, &zrReport::onResultCountlog);
    startJobThread(counter);
    // onResultCountlog() stores the count and emits sgFinish; the title and the indicator below
    // read m_nLogCount, so they must come after this wait.
    waitForFinish(tr("正在查询记录，请稍等"));

    const int size = pageSizeOf(ui.LineNumber_log);
    requestLogPage(size);
    showLogTitle(start, end);
    ui.Next_checklog->setEnabled(true);
    showPageIndicator(logPaging(), size);
}

void zrReport::showLogTitle(const QString &start, const QString &end)
{
    // One arg() call fills all three places, so a percent sign with a number inside start or end
    // is not taken for a place to fill.
    setPageTitle(ui.label_Tab3_Title,
                 tr("从%1 到 %2 的记录 共%3条").arg(start, end, QString::number(m_nLogCount)), true);
}

void zrReport::onLogButton()
{
    turnPageBySender(logPaging(), &zrReport::requestLogPage);
}

zrReport::PagingControls zrReport::logPaging()
{
    return {m_nLogOffset, m_nLogCount, m_nLogPage, m_nLogPages, ui.LineNumber_log,
            ui.Prev_checklog, ui.Next_checklog, ui.showPage_Label_Checkdata_2};
}

void zrReport::requestLogPage(int size)
{
    startRowQuery(DataBaseSql::pageSql(m_pDetectDB->buildQuerySql(m_LogCondition), size,
                                       m_nLogOffset),
                  m_nLogPageSerial, &zrReport::onUpdateTableViewShowlog);
}

void zrReport::onUpdateTableViewShowlog(QSqlQuery sql)
{
    fillLogTable(sql);
}

void zrReport::onResultCountlog(int nCount)
{
    m_nLogCount = nCount;
    emit sgFinish();
}

void zrReport::fillLogTable(QSqlQuery sql)
{
    // The model is made at the first result and then reused, so the view is set up once.
    if (!m_pLogModel) {
        m_pLogModel = new QStandardItemModel;
        QTableView *view = ui.tableView_TWarning;
        view->setModel(m_pLogModel);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    // clear() drops the columns and their titles along with the rows, so the titles are set again
    // for each page, and before column 0 gets its resize mode, which needs the column to exist.
    m_pLogModel->clear();
    m_pLogModel->setHorizontalHeaderLabels({tr("时间"), tr("信息")});
    // The time takes what it needs; the message gets the rest of the width.
    ui.tableView_TWarning->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    while (sql.next()) {
        m_pLogModel->appendRow({new QStandardItem(sql.value(QStringLiteral("time")).toString()),
                                new QStandardItem(sql.value(QStringLiteral("message")).toString())});
    }
    // This is the number of rows on the page, while the title tells m_nLogCount, the count of the
    // whole result.
    ui.showNum_Label_Checkdata_2->setText(tr("共显示%1条记录").arg(m_pLogModel->rowCount()));
}
