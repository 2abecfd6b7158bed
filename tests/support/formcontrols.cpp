/*
 * Walks the widgets below one page and reports, as readable strings, those that do not show whole.
 * The three checks share nothing but the page pointer and gather their widgets afresh at each
 * call, so they can run in any order and follow a change of layout. An empty list means that a
 * check found nothing.
 */
#include "tests/support/formcontrols.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextDocument>

namespace {

QString describe(const QWidget *widget, const QString &what)
{
    return QStringLiteral("%1 (%2): %3")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()), what);
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Widgets inside a scroll area's viewport move with its contents; they are
// the area's business, not the form's.
bool scrollsWithContents(const QWidget *widget)
{
    // The walk tests every ancestor, so a label nested deep in the scrolled contents is found too.
    // An area's own scroll bars are not below its viewport and do not count as contents.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (area && area->viewport() == parent)
            return true;
    }
    return false;
}

// The width a label's text takes in its font, or 0 where the label may wrap
// or shows no plain text.
int textWidth(const QLabel *label)
{
    // mightBeRichText() judges by the text alone, so plain text that looks like markup also gives
    // 0 and goes unmeasured.
    if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
        return 0;
    return label->fontMetrics().horizontalAdvance(label->text());
}

} // namespace

FormControls::FormControls(QWidget *page)
    : m_page(page)
{
}

QList<QWidget *> FormControls::visibleWidgets() const
{
    QList<QWidget *> found;
    for (QWidget *widget : m_page->findChildren<QWidget *>()) {
        // isVisibleTo() tells whether a widget would show if the page did, so a page that is
        // hidden itself can be checked. Windows are left out because their position is not
        // relative to a parent.
        if (!widget->isWindow() && widget->isVisibleTo(m_page) && !widget->size().isEmpty())
            found << widget;
    }
    return found;
}

QList<QWidget *> FormControls::controls() const
{
    QList<QWidget *> found;
    for (QWidget *widget : m_page->findChildren<QWidget *>()) {
        // Header views are item views and the corner button is a button, so both would pass the
        // type tests below; having the table as direct parent is what drops them.
        if (widget->isVisibleTo(m_page) && !qobject_cast<QAbstractItemView *>(widget->parentWidget())
            && (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
                || qobject_cast<QComboBox *>(widget) || qobject_cast<QLineEdit *>(widget)
                || qobject_cast<QAbstractItemView *>(widget)))
            found << widget;
    }
    return found;
}

QStringList FormControls::clipped() const
{
    QStringList found;
    for (const QWidget *widget : visibleWidgets()) {
        // rect() and geometry() are both in the parent's coordinates. In a 100x30 parent, a widget
        // 20 wide at x 90 reaches to 110 and is reported.
        const QRect inside = widget->parentWidget()->rect();
        if (!scrollsWithContents(widget) && !inside.contains(widget->geometry()))
            found << describe(widget, QStringLiteral("%1,%2 %3 outside %4")
                                          .arg(widget->x())
                                          .arg(widget->y())
                                          .arg(sizeText(widget->size()), sizeText(inside.size())));
    }
    return found;
}

QStringList FormControls::cut() const
{
    QStringList found;
    for (const QWidget *control : controls()) {
        // A box's own line edit is laid out by the box.
        if (qobject_cast<const QComboBox *>(control->parentWidget())
            || qobject_cast<const QAbstractSpinBox *>(control->parentWidget()))
            continue;
        // A widget that has no hint returns -1 by -1, which no real size falls below, so it
        // passes.
        const QSize least = control->minimumSizeHint();
        if (control->width() < least.width() || control->height() < least.height())
            found << describe(control, sizeText(control->size()) + QStringLiteral(" < ") + sizeText(least));
        const auto *label = qobject_cast<const QLabel *>(control);
        // A label can be reported twice, for its size and for its text. The 0 from textWidth()
        // keeps wrapping and rich text labels out of the second test.
        const int text = label ? textWidth(label) : 0;
        if (label && text > label->contentsRect().width())
            found << describe(control, QStringLiteral("text %1 > %2 px").arg(text).arg(label->contentsRect().width()));
    }
    return found;
}

QStringList FormControls::scrolled() const
{
    QStringList found;
    for (const QWidget *widget : visibleWidgets()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(widget);
        if (!area || scrollsWithContents(area))
            continue;
        // True for any item view, lists and trees included; for these, only sideways scrolling is
        // reported.
        const bool table = qobject_cast<const QAbstractItemView *>(area);
        if (area->horizontalScrollBar()->isVisibleTo(m_page))
            found << describe(area, QStringLiteral("scrolls sideways"));
        if (!table && area->verticalScrollBar()->isVisibleTo(m_page))
            found << describe(area, QStringLiteral("scrolls up and down"));
    }
    return found;
}
