// zrReport: stepping through the pages of the production and log tables.
#include "app/zrreport.h"

#include "browse/paging.h"

void zrReport::turnPageBySender(const PagingControls &paging,
                                void (zrReport::*request)(int size))
{
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == paging.previous->objectName())
        turnPage(paging, false, request);
    else if (name == paging.next->objectName())
        turnPage(paging, true, request);
}

void zrReport::turnPage(const PagingControls &paging, bool forward,
                        void (zrReport::*request)(int size))
{
    if (forward ? paging.offset >= paging.count : paging.offset <= 0)
        return;
    const int size = pageSizeOf(paging.sizeBox);
    const int before = paging.offset;
    // Pages stay aligned to the page size, so the page shown and the indicator
    // agree; after the last page the offset stays at its start.
    if (forward)
        Paging::stepNext(paging.offset, paging.count, size);
    else
        Paging::stepPrevious(paging.offset, size);
    if (paging.offset != before)
        (this->*request)(size);
    showPageIndicator(paging, size);
    if (forward) {
        if (Paging::isLastPage(paging.offset, paging.count, size))
            paging.next->setEnabled(false);
        paging.previous->setEnabled(true);
    } else {
        paging.previous->setEnabled(paging.offset > 0);
        paging.next->setEnabled(true);
    }
}

void zrReport::showPageIndicator(const PagingControls &paging, int size)
{
    paging.page = paging.count > 0 ? Paging::pageNumber(paging.offset, size) : 0;
    paging.pages = Paging::pageCount(paging.count, size);
    paging.indicator->setText(tr("第%1页 共%2页").arg(paging.page).arg(paging.pages));
}
