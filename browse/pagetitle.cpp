#include "browse/pagetitle.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace PageTitle {

namespace {

// The height of a line of Chinese and Latin text in `font`, its fallback
// fonts' glyphs included.
int lineHeight(const QFont &font)
{
    return QFontMetrics(font).boundingRect(QStringLiteral("生产Agy")).height();
}

} // namespace

void show(QLabel *title, const QString &text, bool bold)
{
    QFont font = title->font();
    font.setPixelSize(14);
    QFont other = font;
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    other.setWeight(bold ? QFont::Normal : QFont::Bold);
    // The line is as high as either weight needs, so that a result's title
    // moves nothing below it.
    const int needed = std::max(lineHeight(font), lineHeight(other)) + 2 * title->margin()
                       + 2 * title->frameWidth();
    title->setMinimumHeight(std::max(title->minimumHeight(), needed));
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
