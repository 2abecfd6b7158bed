#pragma once

#include <QList>
#include <QStringList>

class QWidget;

// The widgets of one page of the window as the operator sees them, and the
// ways they can fail to show whole: outside their parent, narrower than
// their text, or behind a scroll bar.
class FormControls
{
public:
    explicit FormControls(QWidget *page);

    // The widgets the operator works with or reads; a table's headers and
    // corner button go with their table.
    QList<QWidget *> controls() const;
    // Each visible widget that reaches outside its parent's rectangle.
    QStringList clipped() const;
    // Each control smaller than its smallest useful size, and each label
    // narrower than its text.
    QStringList cut() const;
    // Each scroll area whose scroll bar shows: a form that scrolls, or a
    // table that scrolls sideways.
    QStringList scrolled() const;

private:
    QList<QWidget *> visibleWidgets() const;

    QWidget *m_page;
};
