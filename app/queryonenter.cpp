/*
 * Turns an Enter that reaches the page into a click on its query button, judging where the key
 * came from by the focus widget.
 */
#include "app/queryonenter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

QueryOnEnter::QueryOnEnter(QWidget *page, QAbstractButton *query, const QVector<QWidget *> &ownEnter)
    : QObject(page)
    , m_pQuery(query)
    , m_ownEnter(ownEnter)
{
    page->installEventFilter(this);
}

bool QueryOnEnter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one modifier is let through; Ctrl+Enter
    // or Shift+Enter goes on to the page.
    if (!enter || key->modifiers() & ~Qt::KeypadModifier || !isFromForm())
        return false;
    if (m_pQuery->isEnabled())
        m_pQuery->click();
    // Consumed even while the button is disabled.
    return true;
}

bool QueryOnEnter::isFromForm() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && !qobject_cast<const QAbstractItemView *>(focus)
        && !qobject_cast<const QAbstractButton *>(focus) && !m_ownEnter.contains(focus);
}
