/*
 * Lets the operator hide and show table columns, with the view itself as the only record of what
 * is shown: the menu, the number of columns left and the list to save are all read back from it.
 * The constructor applies the saved names once. After that each toggle in the header's menu
 * changes the view, stores the hidden names and then emits columnsChosen.
 */
#include "browse/columnchooser.h"

#include "settings/viewersettings.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <algorithm>

ColumnChooser::ColumnChooser(QTableView *view, const QString &table,
                             const QVector<Column> &columns, QObject *parent)
    : QObject(parent)
    , m_pView(view)
    , m_strTable(table)
    , m_columns(columns)
{
    QHeaderView *header = m_pView->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &ColumnChooser::showMenu);
    // The view needs its model by now, since a header ignores hiding a section it does not have.
    restore();
}

void ColumnChooser::restore()
{
    const QStringList hidden = ViewerSettings::hiddenColumns(m_strTable);
    for (const Column &column : qAsConst(m_columns))
        m_pView->setColumnHidden(column.section, hidden.contains(column.name));
    // A file that hides every column is not followed all the way.
    if (shownCount() == 0 && !m_columns.isEmpty())
        m_pView->showColumn(m_columns.first().section);
}

void ColumnChooser::showMenu(const QPoint &at)
{
    QMenu menu(m_pView);
    const QAbstractItemModel *model = m_pView->model();
    for (const Column &column : qAsConst(m_columns)) {
        QAction *action = menu.addAction(model->headerData(column.section, Qt::Horizontal).toString());
        action->setCheckable(true);
        const bool shown = !m_pView->isColumnHidden(column.section);
        action->setChecked(shown);
        // With A and B shown both can be toggled; once B is hidden the count is 1, so A's entry is
        // greyed while B's stays enabled.
        action->setEnabled(!shown || shownCount() > 1);
        const int section = column.section;
        // Connected after setChecked(), so that filling the menu is not taken for a choice and
        // saved.
        connect(action, &QAction::toggled, this, [this, section](bool on) { setShown(section, on); });
    }
    menu.exec(m_pView->horizontalHeader()->mapToGlobal(at));
}

void ColumnChooser::setShown(int section, bool shown)
{
    m_pView->setColumnHidden(section, !shown);
    QStringList hidden;
    for (const Column &column : qAsConst(m_columns)) {
        if (m_pView->isColumnHidden(column.section))
            hidden << column.name;
    }
    ViewerSettings::setHiddenColumns(m_strTable, hidden);
    emit columnsChosen();
}

int ColumnChooser::shownCount() const
{
    // Only the columns on offer count; others may be visible without being counted.
    return int(std::count_if(m_columns.cbegin(), m_columns.cend(), [this](const Column &column) {
        return !m_pView->isColumnHidden(column.section);
    }));
}
