/*
 * Measures a label by briefly giving it its widest text, then raises its minimum width, never
 * lowering it.
 */
#include "browse/reservedwidth.h"

#include <QLabel>

namespace ReservedWidth {

void reserve(QLabel *label, const QString &widestText)
{
    const QString shown = label->text();
    label->setText(widestText);
    const int width = label->sizeHint().width();
    label->setText(shown);
    label->setMinimumWidth(qMax(label->minimumWidth(), width));
}

} // namespace ReservedWidth
