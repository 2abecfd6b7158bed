// zrReport: the six query and export buttons and the shift selection.
#include "app/zrreport.h"

#include "db/detectdatadb.h"
#include "db/timetext.h"

#include <QApplication>
#include <QScopeGuard>

// One slot serves all six buttons and tells them apart by object name. A button renamed in the
// form would no longer match and do nothing, as does a call without a sender.
void zrReport::onCheckButton()
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("pushButton_Checkdata"))
        queryHistory();
    else if (name == QLatin1String("pushButton_SaveHistory"))
        exportHistory();
    else if (name == QLatin1String("pushButton_Wandring"))
        queryLog();
    else if (name == QLatin1String("pushButton_SaveWaring"))
        exportLog();
    else if (name == QLatin1String("pushButton_Checkdata_Calculate"))
        queryCount();
    else if (name == QLatin1String("pushButton_SaveCalculate"))
        exportCount();
}

// True means this call has set `busy` and the caller must clear it again. After false the flag
// belongs to the query already running, so callers return before they create the guard that clears
// it.
bool zrReport::claimQuery(bool &busy)
{
    if (busy) {
        showPrompt(QMessageBox::Information, tr("提示"), tr("正在查询数据，请稍后"), 0);
        return false;
    }
    busy = true;
    return true;
}

// Compares the dates only, so a period within one day passes whatever its times are. If the start
// date is later, the prompt depends on the shift: one that runs over midnight, such as 22:00 to
// 06:00, gets its own message, another known shift gets `shiftDateMessage`, and a name not in the
// map gets the general text.
bool zrReport::checkPeriod(const QDateTime &start, const QDateTime &end, const QString &shift,
                           const QString &shiftDateMessage)
{
    if (start.date() <= end.date())
        return true;
    QString message = tr("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询");
    const auto found = m_ShiftMap.constFind(shift);
    if (found != m_ShiftMap.constEnd()) {
        message = found->startTime > found->endTime
            ? tr("您选择的班次时间是隔夜的，请您重新选择一下当前查询的日期，再查询")
            : shiftDateMessage;
    }
    showPrompt(QMessageBox::Information, tr("提示"), message, 0);
    return false;
}

void zrReport::queryHistory()
{
    if (!claimQuery(m_bHistoryBusy))
        return;
    // Clears the flag on every way out from here on, the return after a refused period included.
    const auto release = qScopeGuard([this] { m_bHistoryBusy = false; });
    if (!checkPeriod(m_HistoryStart, m_HistoryEnd, ui.comboBox_Banci->currentText(),
                     tr("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询")))
        return;
    // The query takes its period from the labels' texts, while the check above used the date
    // members. Whatever changes one has to change the other, as SlotCombox() does.
    const QString start = ui.label_Time1_History->text();
    const QString end = ui.label_Time2_History->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An interim title without a count, in normal weight; handleResultsHistory() replaces it with
    // the bold one that has the count.
    setPageTitle(ui.label_Tab2_Title, tr("起始时间:%1 到 结束时间:%2 的历史记录").arg(start, end),
                 false);
    startHistoryQuery(start, end, historyModel());
    QApplication::restoreOverrideCursor();
}

void zrReport::queryLog()
{
    if (!claimQuery(m_bLogBusy))
        return;
    const auto release = qScopeGuard([this] { m_bLogBusy = false; });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString start = ui.label_Time1_warning->text();
    const QString end = ui.label_Time2_warning->text();
    setPageTitle(ui.label_Tab3_Title, tr("起始时间:%1 到 结束时间:%2 的历史记录").arg(start, end),
                 false);
    startLogQuery(logClassOf(ui.comboBox_Wandring_Log->currentText()), start, end);
    QApplication::restoreOverrideCursor();
}

void zrReport::queryCount()
{
    if (!claimQuery(m_bCountBusy))
        return;
    // Each kind of query has a flag of its own, so a running history or log query does not block
    // this one.
    const auto release = qScopeGuard([this] { m_bCountBusy = false; });
    if (!checkPeriod(m_CountStart, m_CountEnd, ui.comboBox_Banci_Calculate->currentText(),
                     tr("您选择的日期不合理，请您重新起始日期，再查询")))
        return;
    const QString start = ui.label_Time1_Count->text();
    const QString end = ui.label_Time2_Count->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    startCountQuery(start, end);
    QApplication::restoreOverrideCursor();
}

// Applies the chosen shift to the period of the page its box belongs to, then rewrites both
// labels, because the queries read the period from there.
void zrReport::SlotCombox(int)
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("comboBox_Banci_Calculate")) {
        applyShift(ui.comboBox_Banci_Calculate->currentText(), m_CountStart, m_CountEnd);
        ui.label_Time1_Count->setText(TimeText::of(m_CountStart));
        ui.label_Time2_Count->setText(TimeText::of(m_CountEnd));
    } else if (name == QLatin1String("comboBox_Banci")) {
        applyShift(ui.comboBox_Banci->currentText(), m_HistoryStart, m_HistoryEnd);
        ui.label_Time1_History->setText(TimeText::of(m_HistoryStart));
        ui.label_Time2_History->setText(TimeText::of(m_HistoryEnd));
    }
}

// Fits the period to the shift, counting from the end date. With the end on the 15th, a shift from
// 22:00 to 06:00 gives the 14th 22:00 to the 15th 06:00, and one from 08:00 to 16:00 stays within
// the 15th. A name that is neither in the map nor the whole day leaves both times unchanged.
void zrReport::applyShift(const QString &shift, QDateTime &start, QDateTime &end) const
{
    const auto found = m_ShiftMap.constFind(shift);
    if (found != m_ShiftMap.constEnd()) {
        // A shift that does not start before it ends began the day before.
        const int daysBefore = found->startTime < found->endTime ? 0 : 1;
        start.setDate(end.date().addDays(-daysBefore));
        start.setTime(found->startTime);
        end.setTime(found->endTime);
    } else if (shift == tr("全天")) {
        // The whole day keeps a period of several days; the start date moves only when it lies
        // after the end date.
        if (start.date() > end.date())
            start.setDate(end.date());
        start.setTime(m_DayStart);
        end.setTime(m_DayEnd);
    }
}

// Translates the box's entry for all models into the "*" that historyCondition() tests for.
QString zrReport::historyModel() const
{
    const QString model = ui.comboBox_Model->currentText();
    return model == tr("全部") ? QStringLiteral("*") : model;
}

// Text that is no number converts to 0 and is treated like 0 or a negative size: the field is set
// to 10 and 10 is returned, so the operator sees the size really used.
int zrReport::pageSizeOf(QLineEdit *edit)
{
    const int size = edit->text().toInt(nullptr, 10);
    if (size >= 1)
        return size;
    edit->setText(QStringLiteral("10"));
    return 10;
}

// Starts from the label's own font, so only the size and weight change and the family stays.
void zrReport::setPageTitle(QLabel *title, const QString &text, bool bold)
{
    QFont font = title->font();
    font.setPixelSize(14);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    title->setFont(font);
    title->setText(text);
}
