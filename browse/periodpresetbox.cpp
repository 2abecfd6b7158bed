/*
 * Fills a combo box with a first entry that carries no data, then one entry per preset with its id
 * as data. Selecting and reading back both go by that id, so the texts are free to be translated.
 */
#include "browse/periodpresetbox.h"

#include "browse/siblinglayout.h"

#include <QStandardItemModel>

PeriodPresetBox::PeriodPresetBox(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("periodPreset"));
    setToolTip(tr("快捷时段：填入开始和结束时间"));
    addItem(tr("自定义时段"));
    for (const PeriodPreset &preset : PeriodPreset::all())
        addItem(preset.text(), preset.id());
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from the user, so showPreset can move the index without announcing a
    // choice. The first entry has no id and announces nothing.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (const std::optional<PeriodPreset> chosen = preset())
            emit presetChosen(*chosen);
    });
}

PeriodPresetBox *PeriodPresetBox::placeAfter(QWidget *sibling)
{
    auto *box = new PeriodPresetBox;
    sibling->ensurePolished();
    box->setFont(sibling->font());
    SiblingLayout::insertAfter(sibling, box);
    return box;
}

std::optional<PeriodPreset> PeriodPresetBox::preset() const
{
    return PeriodPreset::fromId(currentData().toString());
}

void PeriodPresetBox::showPreset(const std::optional<PeriodPreset> &preset)
{
    setCurrentIndex(preset ? findData(preset->id()) : 0);
}

void PeriodPresetBox::offerShifts(bool offer)
{
    // The cast relies on the model a QComboBox has by default; with another model set it could
    // give null.
    auto *items = qobject_cast<QStandardItemModel *>(model());
    for (const PeriodPreset &preset : PeriodPreset::all()) {
        if (preset.needsShifts())
            items->item(findData(preset.id()))->setEnabled(offer);
    }
}
