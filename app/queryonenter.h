#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

// Enter or Return pressed in a page's form runs the page's query: a key that
// no box of the form takes reaches the page, where this filter presses the
// query button. Buttons press themselves on Enter (they are auto-default),
// and a table keeps Enter for its rows.
class QueryOnEnter : public QObject
{
    Q_OBJECT
public:
    // Watches `page`, a parent of `query`.
    QueryOnEnter(QWidget *page, QAbstractButton *query);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key that reached the page came from a box of its form.
    static bool isFromForm();

    QAbstractButton *m_pQuery;
};
