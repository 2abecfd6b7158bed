/*
 * Keeps two bounds and a shift in step with a page's widgets. The bounds change only in
 * showPeriod, which stores and displays both together. A change of the shift box's index runs
 * applyShift, whether code or the user made it; a user's choice also drops the preset and is
 * remembered. setShifts ends in restore, so a remembered choice takes effect only once the shifts
 * have been handed over.
 */
#include "browse/periodchoice.h"

#include "browse/periodpresetbox.h"
#include "db/timetext.h"
#include "settings/viewersettings.h"
#include "timepick/qtimedlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const QTime DayStart(0, 0, 0);
const QTime DayEnd(23, 59, 59);

const QString PeriodKey = QStringLiteral("period");
const QString ShiftKey = QStringLiteral("shift");
const QString OwnBounds = QStringLiteral("custom");

} // namespace

PeriodChoice::PeriodChoice(const Controls &controls, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
{
    connect(m_controls.setStart, &QPushButton::clicked, this, [this] { pickBound(false); });
    connect(m_controls.setEnd, &QPushButton::clicked, this, [this] { pickBound(true); });
    if (m_controls.shift) {
        connect(m_controls.shift, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &PeriodChoice::applyShift);
        // A shift the operator chooses makes the period the operator's own.
        connect(m_controls.shift, QOverload<int>::of(&QComboBox::activated), this, [this] {
            // This signal also comes when the entry already shown is picked again: applyShift has
            // then not run and the bounds stay, yet the preset is dropped.
            rememberShift();
            makeOwnPeriod();
        });
    }
    if (m_controls.preset) {
        // A preset without bounds at this moment puts the box back to its first entry; the bounds
        // and the remembered choice stay.
        connect(m_controls.preset, &PeriodPresetBox::presetChosen, this, [this](const PeriodPreset &preset) {
            if (!applyPreset(preset))
                m_controls.preset->showPreset(std::nullopt);
        });
    }
}

void PeriodChoice::setShifts(const ShiftMap &shifts, const QString &wholeDay)
{
    // Stored before the box is touched: clear and the first addItem change the index and so run
    // applyShift, which looks the shift up here.
    m_shifts = shifts;
    if (m_controls.preset)
        m_controls.preset->offerShifts(!shifts.isEmpty());
    if (QComboBox *box = m_controls.shift) {
        box->clear();
        // The whole day is the entry without a shift's name, whatever its text.
        box->addItem(wholeDay);
        for (const QString &name : shifts.keys())
            box->addItem(name, name);
    }
    restore();
}

bool PeriodChoice::applyPreset(const PeriodPreset &preset)
{
    const std::optional<PeriodPreset::Bounds> bounds = preset.boundsAt(PeriodPreset::now(), m_shifts);
    if (!bounds)
        return false;
    // The shift must come first: a change of index runs applyShift, which writes bounds of its
    // own, and showPeriod then replaces them with the preset's.
    showShift(bounds->shiftName);
    showPeriod(bounds->start, bounds->end);
    if (m_controls.preset)
        m_controls.preset->showPreset(preset);
    rememberPreset(preset);
    rememberShift();
    emit boundChanged();
    return true;
}

// The shift box's entry of `name`, the whole day for none.
void PeriodChoice::showShift(const QString &name)
{
    // findData gives -1 for a name the box does not hold, which becomes 0, the whole day's entry.
    if (m_controls.shift)
        m_controls.shift->setCurrentIndex(qMax(0, m_controls.shift->findData(name)));
}

// A shift preset waits for the shifts; a shift no longer there leaves the
// whole day.
void PeriodChoice::restore()
{
    if (m_controls.memory.isEmpty())
        return;
    const std::optional<PeriodPreset> preset = PeriodPreset::fromId(
        ViewerSettings::remembered(m_controls.memory, PeriodKey).toString());
    if (preset && (!preset->needsShifts() || !m_shifts.isEmpty())) {
        applyPreset(*preset);
        return;
    }
    const QString shift = ViewerSettings::remembered(m_controls.memory, ShiftKey).toString();
    if (m_shifts.contains(shift)) {
        // If the index moves, applyShift has already run through the signal; the second run gives
        // the same bounds, because a shift's start is reckoned from the end's day.
        showShift(shift);
        applyShift();
    }
}

void PeriodChoice::makeOwnPeriod()
{
    if (m_controls.preset)
        m_controls.preset->showPreset(std::nullopt);
    rememberPreset(std::nullopt);
}

void PeriodChoice::rememberPreset(const std::optional<PeriodPreset> &preset)
{
    // OwnBounds is no preset's id, so fromId finds none for it and restore turns to the remembered
    // shift. The bounds themselves are not stored.
    if (!m_controls.memory.isEmpty())
        ViewerSettings::remember(m_controls.memory, PeriodKey, preset ? preset->id() : OwnBounds);
}

void PeriodChoice::rememberShift()
{
    if (!m_controls.memory.isEmpty())
        ViewerSettings::remember(m_controls.memory, ShiftKey, shiftName());
}

void PeriodChoice::showPeriod(const QDateTime &start, const QDateTime &end)
{
    m_start = start;
    m_end = end;
    m_controls.start->setText(TimeText::of(start));
    m_controls.end->setText(TimeText::of(end));
}

QString PeriodChoice::shiftName() const
{
    return m_controls.shift ? m_controls.shift->currentData().toString() : QString();
}

QString PeriodChoice::shiftTitle() const
{
    return m_controls.shift ? m_controls.shift->currentText() : QString();
}

const ShiftInfo *PeriodChoice::chosenShift() const
{
    // The pointer returned leads into m_shifts and holds only until that map is replaced.
    const auto found = m_shifts.constFind(shiftName());
    return found == m_shifts.constEnd() ? nullptr : &*found;
}

ShiftHours PeriodChoice::shiftHours() const
{
    const ShiftInfo *shift = chosenShift();
    return shift ? ShiftHours(shift->startTime, shift->endTime) : ShiftHours();
}

QString PeriodChoice::problem(const QString &dateMessage) const
{
    // An end before the start holds no record: it is said before any query.
    if (m_start <= m_end)
        return QString();
    const ShiftInfo *shift = chosenShift();
    // A shift from 20:00 to 08:00 gets this message, one from 08:00 to 20:00 the page's own words.
    if (shift && shift->startTime > shift->endTime)
        return tr("您选择的班次时间是隔夜的，请您重新选择一下当前查询的日期，再查询");
    if (shift)
        return dateMessage;
    return tr("您选择的日期不合理，请您重新选择一下当前查询的日期，再查询");
}

void PeriodChoice::pickBound(bool isEnd)
{
    QTimeDlg dialog;
    dialog.setBoundKind(isEnd ? QTimeDlg::BoundKind::End : QTimeDlg::BoundKind::Start);
    QDateTime bound = isEnd ? m_end : m_start;
    dialog.SetDateTime(bound);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QDateTime before = bound;
    dialog.GetDateTime(bound);
    if (isEnd)
        showPeriod(m_start, bound);
    else
        showPeriod(bound, m_end);
    if (isEnd)
        emit endSet();
    // Confirming an unchanged time keeps the preset; endSet has been emitted by then.
    if (bound == before)
        return;
    makeOwnPeriod();
    emit boundChanged();
}

void PeriodChoice::applyShift()
{
    QDateTime start = m_start;
    QDateTime end = m_end;
    if (const ShiftInfo *shift = chosenShift()) {
        // A shift that does not start before it ends began the day before.
        const int daysBefore = shift->startTime < shift->endTime ? 0 : 1;
        // With the end on the 10th, a shift from 20:00 to 08:00 gives the 9th 20:00 to the 10th
        // 08:00. Equal times give a full 24 hours.
        start = QDateTime(end.date().addDays(-daysBefore), shift->startTime);
        end.setTime(shift->endTime);
    } else {
        // A period of several days is kept: the 3rd to the 5th becomes the 3rd 00:00:00 to the 5th
        // 23:59:59. Only a start on a later day than the end is pulled back to the end's day.
        if (start.date() > end.date())
            start.setDate(end.date());
        start.setTime(DayStart);
        end.setTime(DayEnd);
    }
    showPeriod(start, end);
}
