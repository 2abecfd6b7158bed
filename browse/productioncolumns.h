#pragma once

#include <QFont>
#include <QObject>
#include <QVector>

class ProductionTableModel;
class QTableView;
class QWidget;

// Sizes the production table's columns to the width the table has, so that
// it never scrolls sideways: every value but the model name whole, the
// thumbnail at its size. On a narrow table the time wraps, the date over
// the time of day, and then the font of its cells and titles steps down a
// point at a time (the row numbers keep theirs);
// the model column takes the room left, up to eleven letters, and elides a
// longer name (its cell's tooltip holds the name). It fits again whenever
// the table is resized or fit() is called, as after columns are hidden.
class ProductionColumns : public QObject
{
    Q_OBJECT
public:
    ProductionColumns(QTableView *view, ProductionTableModel *model);

    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The width of each column at `font` (0 for a hidden one), the model's
    // as wide as it gets.
    QVector<int> widthsAt(const QFont &font, bool timeWrapped) const;
    // The narrowest the model column gets at `font`.
    int fewestModelWidth(const QFont &font) const;
    int margin(const QFont &font) const;
    // Whether the columns at `widths` fit with the model column at its narrowest.
    bool fits(const QVector<int> &widths, const QFont &font) const;
    // The room the columns at `widths` leave for the model column.
    int roomForModel(const QVector<int> &widths) const;

    QTableView *m_pView = nullptr;
    QWidget *m_pViewport = nullptr;
    ProductionTableModel *m_pModel = nullptr;
    // The font the form gives the table, the largest it shows.
    QFont m_FormFont;
};
