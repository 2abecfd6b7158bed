#pragma once

#include <QtGlobal>

class QHeaderView;
class QStandardItemModel;

// The row headers of a page's table.
namespace RowNumbers {

// Numbers the rows from `first` on: each record's number in the whole
// result (51 to 100 on the second page of 50).
void number(QStandardItemModel *model, int first);

// Keeps `header` at least as wide as the number `largest` with its margins,
// so that no row number of the result is cut, whichever page is shown.
void fit(QHeaderView *header, qint64 largest);

} // namespace RowNumbers
