#include "browse/siblinglayout.h"

#include <QBoxLayout>
#include <QWidget>

namespace SiblingLayout {

void insertAfter(QWidget *sibling, QWidget *widget)
{
    QWidget *parent = sibling->parentWidget();
    widget->setParent(parent);
    for (QBoxLayout *row : parent->findChildren<QBoxLayout *>()) {
        const int index = row->indexOf(sibling);
        if (index >= 0) {
            row->insertWidget(index + 1, widget);
            return;
        }
    }
}

} // namespace SiblingLayout
