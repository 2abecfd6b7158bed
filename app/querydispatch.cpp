// zrReport: the database file's check before a page's job.
#include "app/zrreport.h"

#include "db/detectdatadb.h"
#include "settings/databaselocation.h"
#include "settings/viewersettings.h"

#include <QDir>
#include <QStatusBar>

namespace {

// A notice in the status bar stands this long.
constexpr int NoticeMs = 5000;

} // namespace

DataBaseSql::FileState zrReport::checkDatabaseFile()
{
    const DataBaseSql::FileState state = m_pDetectDB->checkFile();
    switch (state) {
    case DataBaseSql::FileState::Same:
        break;
    case DataBaseSql::FileState::Replaced:
        statusBar()->showMessage(tr("数据库文件已更换，已重新打开"), NoticeMs);
        break;
    case DataBaseSql::FileState::Missing:
        showPrompt(QMessageBox::Warning, tr("提示"), missingDatabaseText(), 0);
        break;
    case DataBaseSql::FileState::Unusable:
        showPrompt(QMessageBox::Warning, tr("提示"), unusableDatabaseText(), 0);
        break;
    }
    return state;
}

// The warning says where to name the station's database.
QString zrReport::missingDatabaseText() const
{
    return tr("找不到数据库文件：%1。请检查设置文件 %2 中的 database= 是否写明了站点的数据库")
        .arg(m_pDetectDB->databasePath(), QDir::toNativeSeparators(ViewerSettings::locate()));
}

// A job never reads a path that names no database (zeros from a folder or a
// device): the operator is told the key, the path and what is wrong.
QString zrReport::unusableDatabaseText() const
{
    const DatabaseLocation location(QStringLiteral("database"), m_pDetectDB->databasePath(), true,
                                    false);
    return location.isNoDatabase() ? location.problem() : m_pDetectDB->unusableReason();
}
