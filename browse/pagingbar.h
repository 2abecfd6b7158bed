#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;

// The paging controls of a page: the page-size box, Previous and Next, and
// the indicator "第N页 共M页", with the offset and record count behind them.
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

signals:
    void pageRequested(int offset, int size);

private:
    static QString indicatorText(int page, int pages);
    void showIndicator(int size);
    void enableButtons(int size);

    QLineEdit *m_pSizeBox = nullptr;
    QPushButton *m_pPrevious = nullptr;
    QPushButton *m_pNext = nullptr;
    QLabel *m_pIndicator = nullptr;
    int m_nOffset = 0;
    int m_nShownOffset = 0;
    int m_nCount = 0;
};
