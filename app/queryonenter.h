#pragma once

#include <QObject>
#include <QVector>

class QAbstractButton;
class QWidget;

// Enter or Return pressed in a page's form runs the page's query: a key that
// no box of the form takes reaches the page, where this filter presses the
// query button. Buttons press themselves on Enter (they are auto-default),
// a table keeps Enter for its rows, and the boxes given as keeping their
// own Enter (a page number, a time to go to) are left to it.
class QueryOnEnter : public QObject
{
    Q_OBJECT
public:
    // Watches `page`, a parent of `query` and of the boxes of `ownEnter`.
    QueryOnEnter(QWidget *page, QAbstractButton *query, const QVector<QWidget *> &ownEnter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key that reached the page came from a box of its form.
    bool isFromForm() const;

    QAbstractButton *m_pQuery;
    QVector<QWidget *> m_ownEnter;
};
