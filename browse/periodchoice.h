#pragma once

#include "browse/periodpreset.h"
#include "db/period.h"
#include "db/shiftinfo.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class PeriodPresetBox;
class QComboBox;
class QLabel;
class QPushButton;

// A page's period and shift: the two bounds, shown in their labels and set
// through the date-time dialog of their buttons, and the shift chosen in the
// page's shift box, if it has one. The bounds are held here as QDateTime and
// never read back from the labels.
//
// A shift chosen in the box sets the period to one span of that shift, on
// the end's day; the operator may then move the start days back, and the
// period is that shift's hours on each of its days.
//
// A preset fills both bounds, and the shift box where it is one shift. The
// kind of period (a preset or bounds of the operator's own) and the shift
// the operator chose are remembered in the settings, and offered again at
// the next start: a preset is computed anew from the clock.
class PeriodChoice : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        QLabel *start = nullptr;
        QLabel *end = nullptr;
        QPushButton *setStart = nullptr;
        QPushButton *setEnd = nullptr;
        // Null on a page without shifts.
        QComboBox *shift = nullptr;
        // Null on a page without presets.
        PeriodPresetBox *preset = nullptr;
        // The settings group the page's choices are remembered in; empty
        // for none.
        QString memory;
    };

    PeriodChoice(const Controls &controls, QObject *parent);

    // Fills the shift box: the whole day first, shown as `wholeDay`, then
    // the shifts of `shifts`; choosing the whole day sets the period to the
    // end's day. The remembered choice is then applied.
    void setShifts(const ShiftMap &shifts, const QString &wholeDay);
    // Fills the bounds (and the shift) from `preset` at the clock's time;
    // false, with nothing changed, when it names no period now (no shift).
    bool applyPreset(const PeriodPreset &preset);
    void showPeriod(const QDateTime &start, const QDateTime &end);

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    // The name of the shift chosen, empty for the whole day.
    QString shiftName() const;
    // The shift box's text: the shift's name, or the whole day's entry.
    QString shiftTitle() const;
    ShiftHours shiftHours() const;
    Period period() const { return Period(m_start, m_end, shiftHours()); }

    // Why the period cannot be queried, for the operator; empty when it can.
    // `dateMessage` is the page's own words for a day shift's reversed days.
    QString problem(const QString &dateMessage) const;

signals:
    // The operator has changed a bound in the dialog.
    void boundChanged();
    // The operator has confirmed the end in the dialog (changed or not).
    void endSet();

private:
    void pickBound(bool isEnd);
    void applyShift();
    void showShift(const QString &name);
    // Puts back the choice remembered for the page.
    void restore();
    // The operator's own bounds or shift replace the preset shown.
    void makeOwnPeriod();
    void rememberPreset(const std::optional<PeriodPreset> &preset);
    void rememberShift();
    const ShiftInfo *chosenShift() const;

    Controls m_controls;
    ShiftMap m_shifts;
    QDateTime m_start;
    QDateTime m_end;
};
