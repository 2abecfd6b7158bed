/*
 * Tracks which page of a counted result is wanted and sets the indicator and buttons to match.
 * Steps and jumps move the wanted offset and emit pageRequested; pageShown() then confirms the
 * move, while backToShownPage() undoes it. startResult() has to come first, because jumps are
 * ignored until there is a result.
 */
#include "browse/pagingbar.h"

#include "browse/paging.h"
#include "browse/reservedwidth.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

constexpr int DefaultPageSize = 50;
constexpr int FallbackPageSize = 10;
// The indicator keeps room for page numbers of this many digits: a million
// records at 50 a page.
constexpr int WidestPageNumber = 99999;

} // namespace

PagingBar::PagingBar(QLineEdit *sizeBox, QPushButton *previous, QPushButton *next,
                     QLabel *indicator, QObject *parent)
    : QObject(parent)
    , m_pSizeBox(sizeBox)
    , m_pPrevious(previous)
    , m_pNext(next)
    , m_pIndicator(indicator)
{
    m_pSizeBox->setText(QString::number(DefaultPageSize));
    m_pSizeBox->setValidator(new QIntValidator(1, LargestPageSize, m_pSizeBox));
    ReservedWidth::reserve(m_pIndicator, indicatorText(WidestPageNumber, WidestPageNumber));
    showIndicator(DefaultPageSize);
    connect(m_pSizeBox, &QLineEdit::returnPressed, this, &PagingBar::applySize);
}

void PagingBar::addJumps(QPushButton *first, QPushButton *last)
{
    m_pFirst = first;
    m_pLast = last;
    connect(m_pFirst, &QPushButton::clicked, this, &PagingBar::goToFirst);
    connect(m_pLast, &QPushButton::clicked, this, &PagingBar::goToLast);
    enableJumps(pageSize());
}

void PagingBar::addPageBox(QLineEdit *pageBox)
{
    // The box takes numbers beyond the last page, since the count changes from result to result;
    // goToPage() caps them.
    pageBox->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), pageBox));
    connect(pageBox, &QLineEdit::returnPressed, this,
            [this, pageBox] { goToPage(pageBox->text().toInt()); });
}

int PagingBar::pageSize() const
{
    const int size = m_pSizeBox->text().toInt(nullptr, 10);
    if (size >= 1)
        return size;
    // An empty box or a 0 ends up here, for instance when a button is pressed during editing. The
    // fallback is written back so that the box shows the size in use.
    m_pSizeBox->setText(QString::number(FallbackPageSize));
    return FallbackPageSize;
}

void PagingBar::startResult(int count)
{
    m_nOffset = 0;
    // Nothing is requested here: the first page counts as shown, so a later step that is undone
    // returns to it.
    m_nShownOffset = 0;
    m_nCount = qMax(0, count);
    m_bHasResult = true;
    m_pNext->setEnabled(true);
    showIndicator(pageSize());
    enableJumps(pageSize());
}

void PagingBar::turn(bool forward)
{
    if (forward ? m_nOffset >= m_nCount : m_nOffset <= 0)
        return;
    const int size = pageSize();
    const int before = m_nOffset;
    // After the last page the offset stays at its start.
    if (forward)
        Paging::stepNext(m_nOffset, m_nCount, size);
    else
        Paging::stepPrevious(m_nOffset, size);
    // The offset is compared because a step can align without advancing: at offset 150 of 160
    // records with the size changed to 100, stepNext() returns false but leaves 100, and that page
    // has to be read.
    if (m_nOffset != before)
        emit pageRequested(m_nOffset, size);
    showIndicator(size);
    if (forward) {
        if (Paging::isLastPage(m_nOffset, m_nCount, size))
            m_pNext->setEnabled(false);
        m_pPrevious->setEnabled(true);
    } else {
        m_pPrevious->setEnabled(m_nOffset > 0);
        m_pNext->setEnabled(true);
    }
    enableJumps(size);
}

void PagingBar::pageShown()
{
    m_nShownOffset = m_nOffset;
}

void PagingBar::backToShownPage()
{
    m_nOffset = m_nShownOffset;
    const int size = pageSize();
    showIndicator(size);
    enableButtons(size);
}

// Keeps the page and requests nothing; at size 50, a count growing from 50 to 51 enables the next
// button on the first page.
void PagingBar::setCount(int count)
{
    m_nCount = qMax(0, count);
    const int size = pageSize();
    showIndicator(size);
    enableButtons(size);
}

void PagingBar::goTo(int offset)
{
    const int size = pageSize();
    m_nOffset = qMax(0, offset);
    // Emitted even if the offset is unchanged, since a new size at offset 0 still needs other
    // rows.
    emit pageRequested(m_nOffset, size);
    showIndicator(size);
    enableButtons(size);
}

void PagingBar::goToFirst()
{
    jumpTo(0);
}

void PagingBar::goToLast()
{
    jumpTo(lastPageOffset(pageSize()));
}

void PagingBar::goToPage(int page)
{
    // 64 bits wide, because a typed page near the largest int times the size would overflow before
    // qMin() caps it.
    const qint64 size = pageSize();
    jumpTo(int(qMin(qMax(0, page - 1) * size, qint64(lastPageOffset(int(size))))));
}

void PagingBar::goToPosition(int position)
{
    const int size = pageSize();
    // Position 120 at size 50 goes to offset 100; one past the end goes to the last page.
    jumpTo(qMin(qMax(0, position) / size * size, lastPageOffset(size)));
}

// The page holding the first row shown at the new size, at once.
void PagingBar::applySize()
{
    const int size = pageSize();
    // Offset 150 at a new size of 100 becomes 100, a page that still includes that row.
    jumpTo(m_nOffset / size * size);
}

// Before the first result there is no page to go to.
void PagingBar::jumpTo(int offset)
{
    if (m_bHasResult)
        goTo(offset);
}

int PagingBar::lastPageOffset(int size) const
{
    // 120 records at size 50 make 3 pages, so the last starts at 100; qMax() keeps an empty result
    // at 0 instead of -1 pages.
    return qMax(0, Paging::pageCount(m_nCount, size) - 1) * size;
}

void PagingBar::enableButtons(int size)
{
    m_pPrevious->setEnabled(m_nOffset > 0);
    m_pNext->setEnabled(!Paging::isLastPage(m_nOffset, m_nCount, size));
    enableJumps(size);
}

void PagingBar::enableJumps(int size)
{
    if (!m_pFirst)
        return;
    m_pFirst->setEnabled(m_nOffset > 0);
    m_pLast->setEnabled(!Paging::isLastPage(m_nOffset, m_nCount, size));
}

void PagingBar::showIndicator(int size)
{
    // An empty result reads as page 0 of 0, where pageNumber() would give 1.
    const int page = m_nCount > 0 ? Paging::pageNumber(m_nOffset, size) : 0;
    m_pIndicator->setText(indicatorText(page, Paging::pageCount(m_nCount, size)));
}

QString PagingBar::indicatorText(int page, int pages)
{
    return tr("第%1页 共%2页").arg(page).arg(pages);
}
