#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class QPoint;
class QTableView;

// The columns of a table that the operator shows or hides, chosen in the
// menu of a right-click on its header and remembered in the viewer's
// settings by the columns' names, so that the choice holds at the next
// start. The last column shown cannot be hidden.
class ColumnChooser : public QObject
{
    Q_OBJECT
public:
    struct Column
    {
        int section = 0;
        QString name;
    };

    // `table` names the table in the settings; `columns` are those the
    // operator may hide, the others are left as they are.
    ColumnChooser(QTableView *view, const QString &table, const QVector<Column> &columns,
                  QObject *parent);

signals:
    // The operator showed or hid a column.
    void columnsChosen();

private:
    void restore();
    void showMenu(const QPoint &at);
    void setShown(int section, bool shown);
    int shownCount() const;

    QTableView *m_pView = nullptr;
    QString m_strTable;
    QVector<Column> m_columns;
};
