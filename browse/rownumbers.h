#pragma once

class QStandardItemModel;

// The row headers of a page's table.
namespace RowNumbers {

// Numbers the rows from `first` on: each record's number in the whole
// result (51 to 100 on the second page of 50).
void number(QStandardItemModel *model, int first);

} // namespace RowNumbers
