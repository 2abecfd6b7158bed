#pragma once

#include "browse/periodpreset.h"

#include <QComboBox>

#include <optional>

// The box of period presets beside a page's bounds: "自定义时段" while the
// bounds are the operator's own, else the preset that set them.
class PeriodPresetBox : public QComboBox
{
    Q_OBJECT
public:
    explicit PeriodPresetBox(QWidget *parent = nullptr);

    // A new box placed right after `sibling` in its layout.
    static PeriodPresetBox *placeAfter(QWidget *sibling);

    // The preset shown; none for bounds of the operator's own.
    std::optional<PeriodPreset> preset() const;
    void showPreset(const std::optional<PeriodPreset> &preset);
    // The shift presets are offered only where there are shifts.
    void offerShifts(bool offer);

signals:
    // The operator has chosen `preset` in the box.
    void presetChosen(const PeriodPreset &preset);
};
