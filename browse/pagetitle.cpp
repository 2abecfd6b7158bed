#include "browse/pagetitle.h"

#include <QLabel>

namespace PageTitle {

void show(QLabel *title, const QString &text, bool bold)
{
    QFont font = title->font();
    font.setPixelSize(14);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    title->setFont(font);
    title->setText(text);
}

} // namespace PageTitle
