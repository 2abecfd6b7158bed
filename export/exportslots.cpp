// zrReport: the three exports and the statistics CSV file.
#include "app/zrreport.h"

#include "db/detectdatadb.h"
#include "export/csvwriter.h"
#include "export/exportquery.h"
#include "export/qsavecsvthread.h"

#include <QDate>
#include <QFileDialog>
#include <QStandardItemModel>

namespace {

const QString ExportUser = QStringLiteral("username");

} // namespace

// The signal's value is not used here; success reaches exportRecords through resultWritten
// instead.
void zrReport::onSaveCSVDone(int)
{
    emit sgFinish();
}

// Tells the operator there is nothing to export yet; true when that is so.
bool zrReport::nothingToExport(bool empty)
{
    if (empty)
        showPrompt(QMessageBox::Warning, tr("提示"), tr("没有数据，请重新查询"), 0);
    return empty;
}

void zrReport::exportHistory()
{
    if (nothingToExport(m_pModel->rowCount() == 0))
        return;
    // The records of the query shown are exported, whatever the boxes say now.
    exportRecords(0, QStringLiteral("History_%1.csv"), ui.label_Tab2_Title->text(),
                  m_HistoryCondition);
}

void zrReport::exportLog()
{
    // The log model may still be null, so it is tested before its rows are counted.
    if (nothingToExport(!m_pLogModel || m_pLogModel->rowCount() == 0))
        return;
    exportRecords(1, QStringLiteral("WarnMessage_%1.csv"), ui.label_Tab3_Title->text(),
                  m_LogCondition);
}

void zrReport::exportCount()
{
    if (nothingToExport(m_CountMap.isEmpty()))
        return;
    const QString path = askExportPath(QStringLiteral("Data_%1.csv"));
    if (!path.isEmpty())
        showExportOutcome(writeCountCsv(path, m_CountMap));
}

// Returns the chosen path, or an empty string when the dialog is cancelled, which the callers take
// as the end of the export without a notice. The pattern's %1 becomes today's date, and the dialog
// starts in the process's working directory.
QString zrReport::askExportPath(const QString &namePattern)
{
    QFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setGeometry(10, 30, 300, 200);
    dialog.setDirectory(QStringLiteral("."));
    dialog.setNameFilter(QStringLiteral("Execl(*.csv)"));
    dialog.selectFile(namePattern.arg(QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void zrReport::exportRecords(int type, const QString &namePattern, const QString &heading,
                             const QVariantMap &condition)
{
    const QString path = askExportPath(namePattern);
    if (path.isEmpty())
        return;
    auto *thread = new QSaveCSVThread;
    thread->setCsvText(heading, ExportUser);
    thread->setCsvJob(m_pDetectDB, ExportQuery::fromCondition(condition), path, type);
    // Stays false unless the thread reports success, so a run that ends without resultWritten is
    // shown as failed. Both connections are made before the thread starts, so that no signal is
    // missed.
    bool written = false;
    const QMetaObject::Connection outcome = connect(
        thread, &QSaveCSVThread::resultWritten, this, [&written](bool ok) { written = ok; });
    connect(thread, &QSaveCSVThread::resultReady, this, &zrReport::onSaveCSVDone);
    startJobThread(thread);
    waitForFinish(tr("正在导出数据，请稍等"));
    // The lambda writes to a local variable, so it must be disconnected before this method
    // returns; a later signal would write to a variable that is gone.
    disconnect(outcome);
    showExportOutcome(written);
}

// A file that could not be written completely is reported, never announced as done.
void zrReport::showExportOutcome(bool written)
{
    if (written)
        showPrompt(QMessageBox::Information, tr("提示"), tr("数据导出完成"), 0);
    else
        showPrompt(QMessageBox::Warning, tr("提示"), tr("数据导出失败"), 0);
}

// Adds one block to the file: the period, the column titles, a numbered row for each map key in
// key order, the total, the time and the user. False when the file cannot be opened, otherwise
// what close returns.
bool zrReport::writeCountCsv(QString path, QMap<QString, int> &counts)
{
    CsvWriter writer(path);
    if (!writer.open(CsvWriter::Mode::Append))
        return false;
    // The bounds are those of the run counted, each with its own time of day.
    writer.writeRow({tr("从%1到%2统计的数据如下").arg(m_strCountedStart, m_strCountedEnd)});
    writer.writeRow({tr("序号"), tr("型号"), tr("数量")});
    int number = 0;
    int sum = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        writer.writeRow({QString::number(++number), it.key(), QString::number(it.value()),
                         QString()});
        sum += it.value();
    }
    // A missing NG count gets a row of 0, which leaves the sum unchanged. Counts of 5 for A and 3
    // for B give rows 1 and 2, NG with 0 as row 3 and the total of 8 as row 4.
    if (!counts.contains(QStringLiteral("NG")))
        writer.writeRow({QString::number(++number), QStringLiteral("NG"), QStringLiteral("0")});
    writer.writeRow({QString::number(++number), tr("总数"), QString::number(sum)});
    writer.writeTimeStamp(tr("时间:"));
    writer.writeRow({tr("用户:"), ExportUser, QString()});
    return writer.close();
}
