/*
 * Fills a table's row headers with running numbers and sizes the header by the text width of the
 * largest.
 */
#include "browse/rownumbers.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>

namespace RowNumbers {

void number(QStandardItemModel *model, int first)
{
    // The model takes ownership of each new item and deletes the one it replaces.
    for (int row = 0; row < model->rowCount(); ++row)
        model->setVerticalHeaderItem(row, new QStandardItem(QString::number(first + row)));
}

void fit(QHeaderView *header, qint64 largest)
{
    const QFontMetrics metrics = header->fontMetrics();
    // The section's margins on both sides and one digit of air.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header)
        + metrics.horizontalAdvance(QLatin1Char('0'));
    // An empty result still gets room for one digit.
    header->setMinimumWidth(metrics.horizontalAdvance(QString::number(qMax<qint64>(1, largest)))
                            + margins);
}

} // namespace RowNumbers
