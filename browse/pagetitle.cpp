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

Saved save(const QLabel *title)
{
    return {title->text(), title->font()};
}

void restore(QLabel *title, const Saved &saved)
{
    title->setFont(saved.font);
    title->setText(saved.text);
}

} // namespace PageTitle
