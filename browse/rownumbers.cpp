#include "browse/rownumbers.h"

#include <QStandardItemModel>

namespace RowNumbers {

void number(QStandardItemModel *model, int first)
{
    for (int row = 0; row < model->rowCount(); ++row)
        model->setVerticalHeaderItem(row, new QStandardItem(QString::number(first + row)));
}

} // namespace RowNumbers
