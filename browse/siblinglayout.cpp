#include "browse/siblinglayout.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QWidget>

namespace SiblingLayout {

// The sibling's place in whatever layout holds it (a row, a grid) goes to a
// row of the two, so that the form around them stays as it was designed.
void insertAfter(QWidget *sibling, QWidget *widget)
{
    QWidget *parent = sibling->parentWidget();
    QList<QLayout *> layouts = parent->findChildren<QLayout *>();
    layouts.prepend(parent->layout());
    for (QLayout *layout : layouts) {
        if (!layout || layout->indexOf(sibling) < 0)
            continue;
        auto *pair = new QWidget(parent);
        auto *row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        delete layout->replaceWidget(sibling, pair);
        row->addWidget(sibling);
        row->addWidget(widget);
        return;
    }
}

} // namespace SiblingLayout
