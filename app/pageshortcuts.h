#pragma once

#include <QKeySequence>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractButton;
class QListWidget;
class QWidget;

// The window's keys: F5 runs the current page's query again, Ctrl+E its
// export, Ctrl+P its report; Ctrl+1, Ctrl+2, … open the navigation's pages
// in order and Alt+Up / Alt+Down the one before or after. Enter in a page's
// form runs its query. Each button and navigation entry names its key in
// its tooltip.
class PageShortcuts : public QObject
{
    Q_OBJECT
public:
    // The buttons of one page; those a page lacks stay null.
    struct Keys
    {
        QAbstractButton *query = nullptr;
        QAbstractButton *exportButton = nullptr;
        QAbstractButton *report = nullptr;
        // Boxes whose Enter does their own work (a page or a time to open),
        // which the query leaves alone.
        QVector<QWidget *> ownEnter;
    };

    // `navigation` chooses the pages of `window`.
    PageShortcuts(QWidget *window, QListWidget *navigation);

    // The page at the navigation's next row, with its buttons.
    void addPage(QWidget *page, const Keys &keys);

private:
    void addKey(const QKeySequence &key, const std::function<void()> &action);
    // Presses the current page's button that `which` picks, when it has one.
    void press(QAbstractButton *Keys::*which) const;
    void step(int rows) const;
    static void nameKeys(QAbstractButton *button, const QStringList &keys);

    QWidget *m_pWindow;
    QListWidget *m_pNavigation;
    QVector<Keys> m_pages;
};
