#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;

// The paging controls of a page: the page-size box, Previous and Next, the
// indicator "第N页 共M页" and, where the page has them, First, Last and a box
// for the number of a page to go to, with the offset and record count
// behind them. Enter in the size box shows the page holding the first row
// shown at the new size; Enter in the page box goes to that page.
//
// Pages stay aligned to the page size (see Paging), so the page shown and
// the indicator always agree.
class PagingBar : public QObject
{
    Q_OBJECT
public:
    // The most rows a page may hold.
    static constexpr int LargestPageSize = 9999;

    PagingBar(QLineEdit *sizeBox, QPushButton *previous, QPushButton *next, QLabel *indicator,
              QObject *parent);

    // Adds First and Last.
    void addJumps(QPushButton *first, QPushButton *last);
    // Adds the box for the number of a page to go to.
    void addPageBox(QLineEdit *pageBox);

    int offset() const { return m_nOffset; }
    int count() const { return m_nCount; }
    // Rows per page from the size box; an empty or invalid box is set to 10.
    int pageSize() const;

    // A new result of `count` records, shown from its first page.
    void startResult(int count);
    // Steps one page back or on, announcing the page now current.
    void turn(bool forward);
    // The page now current has been shown.
    void pageShown();
    // The page now current could not be read: the bar goes back to the page
    // still shown.
    void backToShownPage();
    // The result now holds `count` records; the current page stays.
    void setCount(int count);
    // Makes the page at `offset` current and announces it, also when it is
    // current already: its rows may have changed.
    void goTo(int offset);
    // Goes to the first or the last page.
    void goToFirst();
    void goToLast();
    // Goes to the page numbered `page` (from 1), the nearest one that exists.
    void goToPage(int page);
    // Goes to the page holding the record at `position` (from 0) of the result.
    void goToPosition(int position);

signals:
    void pageRequested(int offset, int size);

private:
    static QString indicatorText(int page, int pages);
    void showIndicator(int size);
    void enableButtons(int size);
    void enableJumps(int size);
    void applySize();
    void jumpTo(int offset);
    int lastPageOffset(int size) const;

    QLineEdit *m_pSizeBox = nullptr;
    QPushButton *m_pPrevious = nullptr;
    QPushButton *m_pNext = nullptr;
    QLabel *m_pIndicator = nullptr;
    QPushButton *m_pFirst = nullptr;
    QPushButton *m_pLast = nullptr;
    int m_nOffset = 0;
    int m_nShownOffset = 0;
    int m_nCount = 0;
    bool m_bHasResult = false;
};
