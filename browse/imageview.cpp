// zrReport: the record image shown on double-click.
#include "app/zrreport.h"

#include "browse/recordimage.h"
#include "db/detectdatadb.h"

#include <QStandardItemModel>

namespace {

const int PictureWidth = 150;

} // namespace

void zrReport::onTableViewClick(QModelIndex mIndex)
{
    // sender() is null on a direct call, so this works only as a slot of the view with that object
    // name.
    if (!sender() || sender()->objectName() != QLatin1String("tableView_checkShengchang")
        || !m_pModel || !m_pDetectDB)
        return;
    const QString uid = m_pModel->index(mIndex.row(), HistoryUidColumn).data().toString();
    const QString statement = m_pDetectDB->buildQuerySql(
        {{QStringLiteral("uid"), uid}, {QStringLiteral("Type"), 5}});
    startRowQuery(statement, m_nImageSerial, &zrReport::onSlowPixmap);
}

void zrReport::onSlowPixmap(QSqlQuery sql)
{
    // A result that arrives while a picture is being set is dropped, not queued.
    if (m_bImageBusy)
        return;
    m_bImageBusy = true;
    // Without a row the bytes stay empty, and the label is still set, replacing the previous
    // record's picture.
    const QByteArray bytes =
        sql.first() ? sql.value(QStringLiteral("pic")).toByteArray() : QByteArray();
    ui.CheckDlg_label_Pic->setPixmap(RecordImage(bytes).readToWidth(PictureWidth));
    m_bImageBusy = false;
}
